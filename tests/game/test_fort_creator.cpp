// The new fort: team, first item, food and morale, the reclaimed core and
// the scouted ring; a group carried over to a new city; and the whole
// new-game sequence run through the fade.

#include <sstream>

#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/FortCreator.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/map/MapCreator.h"
#include "test_fort_fixture.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using T = MapSquareType;

// Runs the set-up on a generated city in place of the hand-built map. The base SetUp has already
// made a plain game, which prepare throws away, so each test here calls prepare first.
class FortCreatorTest : public fortfixture::FortTest {
protected:
    // As the registry's sequence does before the set-up: the difficulty,
    // then the fort, then the city.
    void prepare(const std::string& difficulty, const std::string& size = "small") {
        // Clears the game before it, so that one test can call prepare again for another
        // difficulty or a second city.
        testkit::resetGameState();
        DifficultyManager::init(difficulty, size);
        Context::map = std::make_shared<Map>();
        // Made before the seed is set below, so whatever this draws cannot shift the city.
        leader = QuenloManager::createAndAddQuenloSet(Quenlo::SKILL_LEADING, 20, "Ann Smith", false, "face1",
                                                      "hair1", "none", "leader", std::nullopt, false);
        Context::fort = std::make_shared<Fort>();
        fort().mapsize = size;
        // The fixed seed gives the same city on each run for the same settings.
        platform::Random::setCurrentSeed(5);
        MapCreator::createRandomMap();
    }
    // The eight cells that touch the sides of the 2x2 core, two to a side, without the corners.
    // With the centre at (5,5) the core covers 4 to 5 both ways, and the ring has (4,3) and (5,3)
    // above it and (6,4) and (6,5) to its right. A square two cells wide can be listed twice.
    std::vector<MapSquarePtr> ring() {
        auto [cx, cy] = Context::map->centerPoint();
        std::vector<MapSquarePtr> out;
        // The first entry spells out std::pair because the loop takes the element type from it;
        // the bare brace lists after it are converted to that type.
        for (auto [x, y] : {std::pair{cx - 1, cy - 2},
                            {cx, cy - 2},
                            {cx - 2, cy - 1},
                            {cx - 2, cy},
                            {cx - 1, cy + 1},
                            {cx, cy + 1},
                            {cx + 1, cy - 1},
                            {cx + 1, cy}})
            out.push_back(Context::map->getMapsquare(x, y));
        return out;
    }
    // Replaced by each prepare, so it belongs to the latest roster.
    QuenloPtr leader;
};

TEST_F(FortCreatorTest, ANewGameStartsWithItsTeamItemCoreAndRing) {
    // What each difficulty should give: extras are survivors beyond the leader and the team of
    // four, ringZombies is the number added per ring cell, and the two values bound the team's raw
    // skill.
    struct Row {
        const char* difficulty;
        int food, morale, extras, ringZombies, minValue, maxValue;
    };
    for (auto row : {Row{"Pretty Easy", 75, 60, 3, 0, 10, 13}, Row{"Kind of Tough", 50, 50, 2, 0, 10, 10},
                     Row{"Challenging", 50, 50, 1, 1, 10, 10}, Row{"Seriously Hard", 25, 35, 0, 2, 10, 10},
                     Row{"Impossible", 25, 25, 0, 4, 10, 10}}) {
        SCOPED_TRACE(row.difficulty);
        prepare(row.difficulty);
        // The ring counted cell by cell: a two-cell square on two ring cells twice.
        std::map<MapSquarePtr, int> before, cellsInRing;
        for (auto& sq : ring()) {
            // The city already has zombies of its own, so the counts are taken before createNew
            // and the test looks at the increase.
            before[sq] = sq->numZombies();
            ++cellsInRing[sq];
        }
        // The two empty lists mean that no group is carried over, so the leader, the team and the
        // chosen item are all the fort starts from, apart from the extras.
        FortCreator::createNew("Tofino", row.difficulty, leader, EquipType::DOG_SMALL, {}, {});

        EXPECT_EQ(fort().difficulty, row.difficulty);
        EXPECT_EQ(fort().cityName, "Tofino");
        EXPECT_EQ(fort().numFood(), row.food);
        // The starting stock must not count as food the player produced.
        EXPECT_EQ(fort().getScore(Fort::SCORE_FOOD_PRODUCED), 0);
        EXPECT_EQ(fort().morale(), row.morale);
        auto& all = roster().allQuenlos;
        // Leader, team of four and extras: 8 on "Pretty Easy", 5 on "Impossible". It is an ASSERT
        // because the checks below index the roster up to 4.
        ASSERT_EQ(all.size(), 5u + row.extras);
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->quenloId, static_cast<int>(i) + 1);
        EXPECT_EQ(all[0], leader);
        EXPECT_EQ(leader->npcValue, Quenlo::NPC_MAIN_LEADER);
        // The order matters: the team follows the leader at places 1 to 4 of the roster.
        const std::vector<std::string> team = {"Scavenging", "Soldiering", "Soldiering", "Building"};
        for (size_t i = 0; i < team.size(); ++i) {
            int v = all[i + 1]->getSkillRaw(team[i]);
            EXPECT_TRUE(v >= row.minValue && v <= row.maxValue) << team[i] << " " << v;
            // Raw values from 10 to 13 are all level 1, so the luckier team of "Pretty Easy" still
            // starts at the same level.
            EXPECT_EQ(all[i + 1]->getSkillLevel(team[i]), 1);
        }
        ASSERT_EQ(fort().equipment.size(), 1u);
        EXPECT_EQ(fort().equipment[0]->quenlo(), leader);
        EXPECT_TRUE(fort().equipment[0]->properName);  // a dog is named

        auto [cx, cy] = Context::map->centerPoint();
        // Compared as a list, so the order counts too: the centre, the cell above, the cell to the
        // left, then the diagonal one. The centre has to be the police station.
        std::vector<MapSquarePtr> core = {
            Context::map->getMapsquare(cx, cy), Context::map->getMapsquare(cx, cy - 1),
            Context::map->getMapsquare(cx - 1, cy), Context::map->getMapsquare(cx - 1, cy - 1)};
        EXPECT_EQ(fort().fortifiedSquares, core);
        EXPECT_EQ(core[0]->type(), T::police);
        for (auto& [sq, n] : cellsInRing) {
            EXPECT_TRUE(sq->isScouted());
            EXPECT_FALSE(sq->isFortified());
            // Zombies are added per cell, not per square: on "Impossible" a square filling two
            // ring cells gains 2 * 4 = 8.
            EXPECT_EQ(sq->numZombies(), before[sq] + n * row.ringZombies);
        }
        // The core's diagonal neighbours are no part of the ring (unless a
        // two-cell square of the ring reaches onto one).
        for (auto [x, y] :
             {std::pair{cx - 2, cy - 2}, {cx + 1, cy - 2}, {cx - 2, cy + 1}, {cx + 1, cy + 1}}) {
            // Both cells of a wide square give the same pointer, so a corner counts as scouted
            // exactly when its square is also in the ring.
            auto sq = Context::map->getMapsquare(x, y);
            EXPECT_EQ(sq->isScouted(), cellsInRing.count(sq) > 0) << x << "," << y;
        }
        // The choices are stored for the player outside the fort. createNew is not passed the
        // size; it was set in prepare.
        EXPECT_EQ(Player::getStat(Player::STAT_LAST_DIFFICULTY), row.difficulty);
        EXPECT_EQ(Player::getStat(Player::STAT_LAST_CITY_SIZE), "small");
    }
}

TEST_F(FortCreatorTest, WithoutALeaderOneIsMadeAndTheCityNamesAreThere) {
    prepare("Seriously Hard");
    // prepare has put Ann Smith in the roster, but a null leader means she is not used: the
    // survivor at the front has a Leading of 2.
    FortCreator::createNew("Halifax", "Seriously Hard", nullptr, EquipType::WRENCH, {}, {});
    auto& first = roster().allQuenlos.front();
    EXPECT_EQ(first->npcValue, Quenlo::NPC_MAIN_LEADER);
    EXPECT_EQ(first->getSkillRaw("Leading"), 2);
    EXPECT_EQ(fort().equipment[0]->quenlo(), first);
    EXPECT_EQ(FortCreator::CITY_NAMES.size(), 36u);
    EXPECT_EQ(FortCreator::CITY_NAMES.front(), "San Francisco");
    EXPECT_EQ(FortCreator::CITY_NAMES.back(), "Tofino");
}

TEST_F(FortCreatorTest, AGroupCarriedToANewCityKeepsWhatItCarries) {
    // The old city's survivors and items, made in a fort of their own.
    prepare("Kind of Tough");
    auto make = [&](const std::string& name, std::optional<std::string> role) {
        auto q = QuenloManager::createAndAddQuenloSet("Soldiering", 30, name, true, "face1", "hair1", "none",
                                                      "soldier", role, false);
        // The same odd number for all of them, so that the renumbering in the new city shows.
        q->quenloId = 40;
        return q;
    };
    auto boss = make("Old Boss", Quenlo::NPC_MAIN_LEADER);
    auto doc = make("Doc Stone", Quenlo::NPC_CURE_SCIENTIST);
    auto kid = make("Kid Lane", std::nullopt);
    auto stayer = make("Stays Behind", std::nullopt);
    auto dog = Equipment::make(EquipType::DOG_HAPPY, false, boss, "Rex");
    auto hat = Equipment::make(EquipType::COWBOY_HAT, false, stayer);
    auto wrench = Equipment::make(EquipType::WRENCH, false, kid);  // not in the carried list

    // Resets the game and builds the second city. The local pointers keep the old survivors and
    // items alive across it.
    prepare("Kind of Tough");
    clearLog();
    uint64_t draws = drawsOf([&] {
        // Neither a leader nor a first item is passed: the carried boss leads and the carried
        // items are the equipment.
        FortCreator::createNew("Regina", "Kind of Tough", nullptr, nullptr, {boss, doc, kid}, {dog, hat});
    });
    auto& all = roster().allQuenlos;
    // The usual team of four is not made when a group comes along; the two extras of "Kind of
    // Tough" still are.
    ASSERT_EQ(all.size(), 3u + 2u);  // the group, then the difficulty's extras
    EXPECT_EQ(all[0], boss);
    // A carried group is numbered from 2, not from 1 as in a fresh game, and the extras go on
    // after it.
    EXPECT_EQ(boss->quenloId, 2);
    EXPECT_EQ(doc->quenloId, 3);
    EXPECT_EQ(kid->quenloId, 4);
    EXPECT_EQ(all[3]->quenloId, 5);
    EXPECT_EQ(boss->npcValue, Quenlo::NPC_MAIN_LEADER);
    // The scientist's role is dropped on the move while the leader's is kept.
    EXPECT_FALSE(doc->npcValue);  // hurtable from now on
    EXPECT_FALSE(doc->isUnhurtable());

    ASSERT_EQ(fort().equipment.size(), 1u);  // the hat's holder stayed behind
    auto& copied = fort().equipment[0];
    // The item is made anew with the old type and name, so old pointers to it do not lead into the
    // new fort.
    EXPECT_NE(copied, dog);
    EXPECT_EQ(copied->type, EquipType::DOG_HAPPY);
    EXPECT_EQ(copied->properName, "Rex");
    EXPECT_EQ(copied->quenlo(), boss);
    // Holder and item must point at each other; setting one side alone would break this.
    EXPECT_EQ(boss->equipment(), copied);
    EXPECT_TRUE(logHas("Have equipment but not the quenlo for it"));
    // An item not carried along is not kept by its holder in the new city.
    EXPECT_FALSE(kid->equipment());
    EXPECT_GT(draws, 0u);  // the extras' creation
}

TEST_F(FortCreatorTest, TestSwitchesReclaimTheCityOrArmTheFort) {
    prepare("Kind of Tough");
    Config::ALL_FORTIFIED = true;
    FortCreator::createNew("Duncan", "Kind of Tough", leader, EquipType::PISTOL, {}, {});
    EXPECT_FALSE(Context::map->getMapsquare(1, 1)->isFortified());
    // The square at (1,1) is the single one left out, hence one less than the whole map.
    EXPECT_EQ(fort().fortifiedSquares.size(), Context::map->allSquares.size() - 1);

    prepare("Kind of Tough");
    Config::CRAZY_EASY = true;
    FortCreator::createNew("Duncan", "Kind of Tough", leader, EquipType::PISTOL, {}, {});
    // The 7 survivors of a normal "Kind of Tough" start and 50 more, 57 in all.
    EXPECT_EQ(roster().allQuenlos.size(), 5u + 2u + 50u);
    // The chosen pistol, then as many items as there are types.
    EXPECT_EQ(fort().equipment.size(), 1u + EquipType::TYPES.size());
}

// The whole sequence, behind the fade, as the new-game screen starts it.
TEST(NewGameSequence, BuildsTheGameAtTheFadesMidpoint) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("start", out));
    // Stops as soon as the main screen shows; the limit turns a start that never gets there into a
    // failure, not a hang.
    for (int i = 0; i < 900 && !GuiMain::showing; ++i)
        harness.step();
    harness.step(60);
    auto leader = QuenloManager::createAndAddQuenloSet(Quenlo::SKILL_LEADING, 20, "Ann Smith", false, "face1",
                                                       "hair1", "none", "leader", std::nullopt, false);
    // Returns before anything is built, since the work waits for the fade; 275 is the start day
    // checked below.
    Context::createNewFort("Kelowna", "big", "Challenging", leader, EquipType::BINOCULARS, {}, {}, 275);
    EXPECT_FALSE(Context::fort);  // nothing before the midpoint
    // Steps frame by frame and stops on the first one with a fort, so the checks below see the
    // state right after the build.
    for (int i = 0; i < 200 && !Context::fort; ++i)
        harness.step();
    ASSERT_TRUE(Context::fort);
    auto& fort = *Context::fort;
    EXPECT_EQ(fort.mapsize, "big");
    EXPECT_EQ(fort.startDay, 275);
    EXPECT_TRUE(Fort::isWinter);
    EXPECT_EQ(leader->quenloId, 1);
    // Leader, team of four and the one extra of "Challenging".
    EXPECT_EQ(Context::quenloManager->allQuenlos.size(), 6u);
    EXPECT_TRUE(Context::map->doneLoading);
    EXPECT_EQ(Context::map->allSquares.size(), Context::map->numFortifyableSquares + 52u);
    EXPECT_TRUE(Context::map->onStage());
    EXPECT_FALSE(GuiMain::showing);
    EXPECT_EQ(Player::getStat(Player::STAT_LAST_CITY_SIZE), "big");
    // The welcome shows; the map's message waits behind it.
    EXPECT_EQ(fort.seenTutorialMessages, (std::vector<std::string>{"Welcome"}));
    EXPECT_EQ(Context::gui->tutorialMenu->currentMessage(), &TutorialMenu::TUTORIAL_WELCOME);
    // The queue must hold an entry before front() is called on it.
    ASSERT_EQ(Context::gui->tutorialMenu->messageQueue().size(), 1u);
    EXPECT_EQ(Context::gui->tutorialMenu->messageQueue().front(), &TutorialMenu::TUTORIAL_MAP);
    harness.step(60);
    EXPECT_FALSE(Context::gui->fadeoutMenu->showing());
}

}  // namespace

namespace {

// The driver's new game and its state.
std::string run(testkit::Driver& driver, const std::string& line, bool expectOk = true) {
    // The output is kept for the caller and also printed when the result is not the expected one.
    std::ostringstream out;
    EXPECT_EQ(driver.runLine(line, out), expectOk) << line << "\n" << out.str();
    return out.str();
}

TEST(NewGameCommand, TheSameArgumentsGiveTheSameGame) {
    const std::string args =
        "newgame seed=321 difficulty=\"seriously hard\" size=typical season=winter item=\"cowboy hat\" "
        "leader=\"Ann Smith\" gender=female";
    std::string first;
    // The second pass plays another game first, so anything left over from it would show up as a
    // difference in the state text.
    for (int i = 0; i < 2; ++i) {
        testkit::Harness harness;
        testkit::Driver driver(harness);
        if (i == 1) run(driver, "newgame seed=9 size=small");  // another game first
        run(driver, args);
        uint64_t before = platform::Random::drawCount();
        std::string state = run(driver, "state");
        EXPECT_EQ(platform::Random::drawCount(), before);  // reading draws nothing
        if (i == 0) {
            first = state;
            // The difficulty was typed in lower case; the state gives it with its proper capitals.
            EXPECT_NE(state.find("\"difficulty\": \"Seriously Hard\""), std::string::npos);
            EXPECT_NE(state.find("\"date\": \"2014-12-05\""), std::string::npos);
            EXPECT_NE(state.find("\"name\": \"Ann Smith\", \"male\": false, \"role\": \"MainLeader\""),
                      std::string::npos);
            // Holder 1 is the leader's number, and a hat has no name of its own, unlike a dog.
            EXPECT_NE(state.find("{\"type\": \"Cowboy Hat\", \"name\": null, \"holder\": 1}"),
                      std::string::npos);
            EXPECT_NE(state.find("\"type\": \"GfxSquarePolice\""), std::string::npos);
        } else {
            EXPECT_EQ(state, first);
        }
    }
}

TEST(NewGameCommand, RefusesWhatTheScreenCouldNotChoose) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    EXPECT_NE(run(driver, "state", false).find("no game in progress"), std::string::npos);
    // Values off the lists, seeds outside the range on both sides, an unknown key, an unclosed
    // quote and a key with no value.
    for (const char* bad : {"newgame size=gigantic", "newgame difficulty=Hard", "newgame item=chainsaw",
                            "newgame season=autumn", "newgame seed=-1", "newgame seed=1048575",
                            "newgame colour=red", "newgame leader=\"unclosed", "newgame seed"})
        run(driver, bad, false);
    // No refused line may leave a game behind, not even a half-built one.
    EXPECT_FALSE(Context::fort);
}

}  // namespace
