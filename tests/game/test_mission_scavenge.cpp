/*
 * Drives the scavenging mission: how it is offered, how much food and what item chance a crew has,
 * and what the fort and the square hold afterwards. Tests either question an unstarted mission or
 * run it to its end on the next day with a danger set by hand. Chance is pinned by seeding the
 * generator and by choosing the day and the fort's equipment, because early finds are certain and
 * later ones rare. Food and items move from square to fort, so both sides are compared, and the
 * size of the text pool reveals which story was picked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/MissionAwayScavenge.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"
#include "test_mission_kit.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

using Crew = std::vector<int>;  // Scavenging of each crew member

class ScavengeTest : public FortTest {
protected:
    // Every placeholder of every text this kind wrote was filled.
    void TearDown() override {
        // Checked after each test body with the log in the message, so a forgotten placeholder is
        // caught even in a text that no test reads.
        EXPECT_FALSE(logHas("square brace still found")) << Config::debugTextString;
        FortTest::TearDown();
    }
    // The arguments food and items are kept apart because they decide different things: food
    // separates a supplies run from a scraps run, while items affect the finds. Nobody waits on
    // these squares.
    MapSquarePtr place(const MapSquareTypePtr& type, bool scouted, int food, int items, int zombies = 0) {
        auto sq = MapSquare::make(4, 4, type, true, zombies, food, 0, items, false, scouted);
        Context::map->addSquare(sq);
        return sq;
    }
    // One new survivor per number, in order, so team[0] has the first skill and an empty list
    // would give an empty crew.
    std::vector<QuenloPtr> crew(const Crew& skills) {
        std::vector<QuenloPtr> out;
        for (int s : skills)
            out.push_back(survivor({{Quenlo::SKILL_SCAVENGING, s}}));
        return out;
    }
    // Planned, started, and finished at the next end of day at this danger.
    std::shared_ptr<MissionAwayScavenge> run(const MapSquarePtr& sq, const std::vector<QuenloPtr>& team,
                                             int danger) {
        auto m = startMission<MissionAwayScavenge>(sq, team);
        end(m, danger);
        return m;
    }
    // Separate from run() so that a test can change the day after the start, or count only the
    // random draws of the finish. The day is raised before advance(), so a test wanting the finish
    // on day 9 has to set day 8 first.
    void end(const std::shared_ptr<MissionAwayScavenge>& m, int danger) {
        ++fort().day;
        m->dangerSaved = danger;
        m->advance();
        EXPECT_TRUE(m->finished);
    }
    // Past the early days, with two items: the item roll is the crew's own chance.
    void pastTheEarlyFinds() {
        // Either condition alone ends the certain find; both are met here. The finish then falls
        // on day 13.
        fort().day = 12;
        for (auto& t : {EquipType::WRENCH, EquipType::SAW})
            fort().equipment.push_back(Equipment::make(t, false));
    }
    // A fort square where an injured survivor can recover.
    void hospital() { square(2, 2, MapSquareType::hospital, true); }
};

// The wording follows the known food, not the items: a scouted square with 2 items and no food
// offers scraps. An unscouted square offers supplies even when empty, because nobody knows yet. A
// bare scouted square stays visible but is refused, while a field or park is not shown despite its
// food.
TEST_F(ScavengeTest, OffersScrapsOrSuppliesAndRefusesABareSquare) {
    struct Case {
        const char* what;
        MapSquareTypePtr type;
        bool scouted;
        int food, items;
        bool shows, executes;
        std::string button, title, action, reason;
    } cases[] = {
        {"unscouted and empty", MapSquareType::mall, false, 0, 0, true, true, "Scavenge for Supplies",
         "Scavenged for Supplies", "scavenging for supplies", ""},
        {"scouted with food", MapSquareType::mall, true, 5, 0, true, true, "Scavenge for Supplies",
         "Scavenged for Supplies", "scavenging for supplies", ""},
        {"scouted, items only", MapSquareType::mall, true, 0, 2, true, true, "Scavenge for Scraps",
         "Scavenged for Scraps", "scavenging for scraps", ""},
        {"scouted and bare", MapSquareType::mall, true, 0, 0, true, false, "Scavenge for Scraps",
         "Scavenged for Scraps", "scavenging for scraps",
         "There's nothing left here to scavenge, we'd be wasting our time."},
        {"a field", MapSquareType::field, true, 5, 0, false, false, "Scavenge for Supplies",
         "Scavenged for Supplies", "scavenging for supplies",
         "Can't even see this mission so of course we can't execute it."},
        {"a park", MapSquareType::park, false, 5, 0, false, false, "Scavenge for Supplies",
         "Scavenged for Supplies", "scavenging for supplies",
         "Can't even see this mission so of course we can't execute it."},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        survivor();
        auto m = std::make_shared<MissionAwayScavenge>(place(c.type, c.scouted, c.food, c.items));
        EXPECT_EQ(m->canShow(), c.shows) << c.what;
        EXPECT_EQ(m->canExecute(), c.executes) << c.what;
        // A mission that may run can have no reason set, which value_or maps to the empty string
        // in the table.
        EXPECT_EQ(m->executeDeniedReason.value_or(""), c.reason) << c.what;
        EXPECT_EQ(m->buttonTitle, c.button) << c.what;
        EXPECT_EQ(m->missionResultTitle, c.title) << c.what;
        EXPECT_EQ(m->actionText, c.action) << c.what;
        EXPECT_EQ(m->icon, Mission::ICON_SCAVENGE);
        EXPECT_EQ(m->bestQuenloSkills, std::vector<std::string>{Quenlo::SKILL_SCAVENGING});
        EXPECT_TRUE(m->isDangerous());
    }
}

// One scavenger at 0 looks for 3 food. From 5 that would leave 2, so all 5 are taken; from 6 it
// would leave 3, so 3 are taken. Four scavengers at 100 find 4 x 18 = 72, and 28 remain. With no
// food on the square the find is 2, whatever it holds in items.
TEST_F(ScavengeTest, FoodAndItemChanceFollowTheCrew) {
    struct Case {
        Crew crew;
        int food, items;
        bool preservation;
        int expectFood, expectChance;
    } cases[] = {
        {{0}, 5, 0, false, 5, 2},  // a remainder below 3 is taken along
        {{0}, 5, 0, true, 6, 2},   // more than the square held
        {{0}, 6, 0, false, 3, 2},  // a remainder of 3 stays
        {{0, 0}, 10, 0, false, 6, 5},
        {{10}, 100, 0, false, 6, 8},
        {{20}, 100, 0, false, 8, 13},
        {{100}, 100, 0, false, 18, 32},
        {{0}, 0, 3, false, 2, 17},  // scraps
        {{0}, 0, 0, true, 2, 2},    // scraps are never preserved
        {{100, 100, 100, 100}, 100, 5, false, 72, 95},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        // Set before the mission is built and filled, so the technology is known by the time the
        // food is worked out.
        if (c.preservation) fort().techProgress[MissionTech::TECH_FOOD_PRESERVATION] = 100;
        auto m = std::make_shared<MissionAwayScavenge>(place(MapSquareType::mall, true, c.food, c.items));
        m->replaceQuenlos(crew(c.crew));
        EXPECT_EQ(m->numFoodToFind(), c.expectFood) << c.food << " food, " << c.crew.size() << " crew";
        EXPECT_EQ(m->chanceOfEquipment(), c.expectChance)
            << c.items << " items, " << c.crew.size() << " crew";
    }
}

TEST_F(ScavengeTest, TheHintDrawsOnlyAsFarAsItsTestsGo) {
    const std::vector<std::string> tips = {
        "Scout here first to make it safer, and so we know how much food there is.",
        "You're more likely to find weapons in certain buildings.",
        "Send extra Scavengers for more food and a higher chance of finding equipment.",
        "You can still find equipment in some buildings even if there's no food.",
        "Send extra Soldiers along for less danger, and to carry more food."};
    for (bool scouted : {false, true}) {
        // One square serves all forty seeds of a pass, since building a mission without starting
        // it leaves the square as it was.
        auto sq = place(MapSquareType::mall, scouted, 5, 0);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Four chances for five tips: the last tip is the remainder when each test misses. A
            // scouted square sets the first chance to 0.0, because the advice to scout first no
            // longer applies. The draws are fetched before the mission is built, as the seed is
            // passed nowhere else.
            auto expected =
                missionkit::walkTips({scouted ? 0.0 : 1.0 / 2, 1.0 / 4, 1.0 / 3, 1.0 / 2}, drawsAt(seed, 4));
            std::shared_ptr<MissionAwayScavenge> m;
            EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayScavenge>(sq); }), expected.draws)
                << "seed " << seed;
            EXPECT_EQ(m->tipText, tips[expected.tip]) << "seed " << seed;
        }
    }
}

TEST_F(ScavengeTest, EarlyDaysAlwaysFindAnItemAndAddItOnce) {
    struct Case {
        MapSquareTypePtr type;
        Crew crew;
        int food;
    } cases[] = {{MapSquareType::mall, {0}, 20}, {MapSquareType::mall, {100}, 40},
                 {MapSquareType::farm, {0}, 20}, {MapSquareType::farm, {100}, 40},
                 {MapSquareType::farm, {0}, 20}, {MapSquareType::farm, {100}, 40},
                 {MapSquareType::farm, {0}, 20}, {MapSquareType::farm, {100}, 40}};
    int dogs = 0;
    // Raised by one per row, so the repeated farm rows are different runs from seeds 3 to 10. The
    // repetition is there to make a dog turn up at least once.
    uint32_t seed = 3;
    for (auto& c : cases) {
        newGame("Kind of Tough");
        Utils::setCurrentRandomSeed(seed++);
        fort().setNumFood(10);
        fort().setMorale(50);
        auto sq = place(c.type, true, c.food, 3);
        auto team = crew(c.crew);
        // Remembered because the rows start at 0 or 100; the gain is 5 in both cases, even from
        // 100.
        int skillBefore = team[0]->getSkillRaw(Quenlo::SKILL_SCAVENGING);
        auto m = startMission<MissionAwayScavenge>(sq, team);
        // The loss roll, the item roll, the type; a dog's name; the text.
        uint64_t draws = drawsOf([&] { end(m, 0); });
        ASSERT_TRUE(m->foundEquipment);
        const bool dog = m->foundEquipment->type->isDog();
        dogs += dog;
        EXPECT_EQ(draws, dog ? 5u : 4u);
        // The count must be exactly one: the item has to reach the fort, and must not be added a
        // second time along the way.
        EXPECT_EQ(std::count(fort().equipment.begin(), fort().equipment.end(), m->foundEquipment), 1);
        EXPECT_EQ(m->result->foundEquipment, std::vector<EquipmentPtr>{m->foundEquipment});
        EXPECT_EQ(m->result->getStatChange(Result::STAT_EQUIPMENT), 1);
        // On a square with food a find uses up one item, 3 to 2. A scraps run uses more, as a
        // later test shows.
        EXPECT_EQ(sq->numEquipment, 2);
        EXPECT_EQ(fort().numFood(), 10 + m->numFoodFound);
        EXPECT_EQ(sq->numFood, c.food - m->numFoodFound);
        // An item found rules out the morale find, so morale stays at the 50 set above.
        EXPECT_EQ(m->moraleChange, 0);
        EXPECT_EQ(fort().morale(), 50);
        EXPECT_EQ(team[0]->getSkillRaw(Quenlo::SKILL_SCAVENGING), skillBefore + 5);
        // A dog has its own stories regardless of food. Otherwise more than 10 food widens the
        // pool: a lone scavenger at 0 brings 3 and gets 4 texts, one at 100 brings 18 and gets 7.
        size_t pool = dog ? 3 : m->numFoodFound > 10 ? 7 : 4;
        EXPECT_EQ(m->result->possibleText.size(), pool);
        EXPECT_EQ(m->result->title().value_or(""), "Scavenged for Supplies");
        if (dog) {
            for (auto& t : m->result->possibleText)
                EXPECT_NE(t.find(m->foundEquipment->equipmentName()), std::string::npos) << t;
        }
    }
    EXPECT_GT(dogs, 0);

    // Handing the fort an item it already holds is logged, and it stays once.
    auto item = fort().equipment.back();
    auto again = std::make_shared<Result>(Result::TYPE_MISSION, "Found", nullptr);
    // Emptied first, so the message looked for below can only come from the next call.
    clearLog();
    again->addEquipment(item);
    EXPECT_TRUE(logHas("fort already contains equipment."));
    EXPECT_EQ(std::count(fort().equipment.begin(), fort().equipment.end(), item), 1);
}

// Day 9 with one item is the last certain case; day 10 with none and day 2 with two items each
// break one of the two conditions.
TEST_F(ScavengeTest, TheSureFindEndsOnDayTenOrWithTwoItems) {
    struct Case {
        int day, items;
        bool sure;
    } cases[] = {{9, 1, true}, {10, 0, false}, {2, 2, false}};
    for (auto& c : cases) {
        int found = 0;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            newGame("Kind of Tough");
            Utils::setCurrentRandomSeed(seed);
            for (int i = 0; i < c.items; ++i)
                fort().equipment.push_back(Equipment::make(EquipType::WRENCH, false));
            auto m = startMission<MissionAwayScavenge>(place(MapSquareType::mall, true, 5, 0), crew({0}));
            // Written after the start because end() adds one: day 9 in the table is set as 8 and
            // the mission finishes on 9.
            fort().day = c.day - 1;  // the finish comes on the next day
            end(m, 0);
            found += m->foundEquipment != nullptr;
        }
        // Otherwise the chance is the crew's own 2 %.
        if (c.sure) {
            EXPECT_EQ(found, 5) << "day " << c.day << ", " << c.items << " items";
        } else {
            // Not compared with zero, because a find at 2 % is unlikely but allowed; a certain
            // find would give all five.
            EXPECT_LT(found, 5) << "day " << c.day << ", " << c.items << " items";
        }
    }
}

TEST_F(ScavengeTest, WithoutAnItemTheFoodOrAMoraleFindIsTold) {
    // Morale at its top: the morale find gives nothing, so the food texts show.
    struct Case {
        const char* what;
        MapSquareTypePtr type;
        Crew crew;
        // Amounts are chosen around 3 food per scavenger at skill 0. One takes all of 3, two take
        // all of 6, and three take 9 of 20 and leave 11, which leads to the story about more being
        // left.
        int food, items;
        size_t pool;
    } cases[] = {
        {"a little, indoors", MapSquareType::mall, {0}, 3, 0, 5},
        {"a little, outdoors", MapSquareType::farm, {0}, 3, 0, 6},
        {"scraps", MapSquareType::mall, {0}, 0, 1, 5},
        {"more left", MapSquareType::mall, {0, 0, 0}, 20, 0, 4},
        {"cleaned out, indoors", MapSquareType::mall, {0, 0}, 6, 0, 9},
        {"cleaned out, a farm", MapSquareType::farm, {0, 0}, 6, 0, 10},
        {"cleaned out, outdoors", MapSquareType::rubble, {0, 0}, 6, 0, 8},
    };
    for (auto& c : cases) {
        // The crew's small item chance: the first seed where nothing turns up.
        std::shared_ptr<MissionAwayScavenge> m;
        // The first test of m covers the first pass, when no mission exists yet. After that the
        // loop repeats only while an item was found, for ten seeds at most.
        for (uint32_t seed = 1; seed <= 10 && (!m || m->foundEquipment); ++seed) {
            newGame("Kind of Tough");
            Utils::setCurrentRandomSeed(seed);
            pastTheEarlyFinds();
            fort().setMorale(100);
            m = run(place(c.type, true, c.food, c.items), crew(c.crew), 0);
        }
        // Also catches the case where all ten seeds found an item and the loop ended without a
        // usable run.
        ASSERT_FALSE(m->foundEquipment) << c.what;
        EXPECT_EQ(m->moraleChange, 0) << c.what;
        EXPECT_EQ(m->result->possibleText.size(), c.pool) << c.what;
    }

    // Below the top, four finds in nine lift morale by 5 and tell of it.
    int finds = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        newGame("Kind of Tough");
        Utils::setCurrentRandomSeed(seed);
        pastTheEarlyFinds();
        fort().setMorale(50);
        auto m = run(place(MapSquareType::mall, true, 3, 0), crew({0}), 0);
        // A seed that turns up an item says nothing about morale, since the item takes the place
        // of that find.
        if (m->foundEquipment) continue;
        ASSERT_TRUE(m->moraleChange == 0 || m->moraleChange == 5);
        EXPECT_EQ(fort().morale(), 50 + m->moraleChange);
        // A morale find adds two texts to the 5 of the "a little, indoors" row.
        EXPECT_EQ(m->result->possibleText.size(), m->moraleChange ? 7u : 5u) << "seed " << seed;
        finds += m->moraleChange ? 1 : 0;
    }
    // The two bounds together require a find on some seeds and none on others, without fixing the
    // exact rate.
    EXPECT_GT(finds, 0);
    EXPECT_LT(finds, 30);
}

TEST_F(ScavengeTest, HarshLanguageSwapsTheCoarseTwinAndKeepsThePoolSize) {
    missionkit::expectCoarseTwins(
        [&](bool harsh) {
            newGame("Kind of Tough");
            Player::setHarshLanguage(harsh);
            // Both language settings run from the same seed, so the mission takes the same course
            // and the pools differ by language alone. Morale at 100 keeps the two morale texts
            // out, which leaves the expected 5.
            Utils::setCurrentRandomSeed(1);
            pastTheEarlyFinds();
            fort().setMorale(100);
            return run(place(MapSquareType::mall, true, 3, 0), crew({0}), 0)->result->possibleText;
        },
        5, 2);
}

// A run on a square without food uses up two items, the one found and one more, but never goes
// below zero: 3 leaves 1, while 2 and 1 both leave 0.
TEST_F(ScavengeTest, ScrapsRunsUseUpTheItemsTheySearch) {
    // Early days: an item is always found.
    struct Case {
        int items, left;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}};
    for (auto& c : cases) {
        newGame("Kind of Tough");
        // Known here to show that scraps are not stretched by it: the find stays at 2.
        fort().techProgress[MissionTech::TECH_FOOD_PRESERVATION] = 100;
        auto sq = place(MapSquareType::mall, true, 0, c.items);
        auto m = run(sq, crew({0}), 0);
        EXPECT_TRUE(m->foundEquipment);
        EXPECT_EQ(m->numFoodFound, 2);
        // The square held no food, so these 2 are not taken from its stock, yet they still count
        // as food for the fort.
        EXPECT_EQ(m->result->getStatChange(Result::STAT_FOOD), 2);
        EXPECT_EQ(sq->numEquipment, c.left) << c.items << " items";
    }

    // A casualty ends the run before the items: none is used up.
    newGame("Kind of Tough");
    // Two go so that one is left to bring the food home; a lone casualty would fail the whole
    // mission.
    auto sq = place(MapSquareType::mall, true, 0, 2);
    auto m = run(sq, crew({0, 0}), 100);
    ASSERT_EQ(m->result->killedQuenlos.size(), 1u);
    EXPECT_EQ(m->numFoodFound, 2);
    EXPECT_FALSE(m->foundEquipment);
    EXPECT_EQ(sq->numEquipment, 2);
}

// Losing the only scavenger, dead or injured, fails the mission and leaves the square untouched.
// With a second one the food still comes home, but items and morale finds are skipped in both
// cases.
TEST_F(ScavengeTest, CasualtiesKeepTheFoodButSkipTheFinds) {
    struct Case {
        const char* what;
        size_t crewSize;
        bool injury;
        bool failed, food;
        size_t ownTexts;  // texts of this kind's own; an injury is told by the away texts
    } cases[] = {
        {"lone scavenger killed", 1, false, true, false, 4},
        {"one of two killed", 2, false, false, true, 9},
        {"one of two injured", 2, true, false, true, 0},
        {"lone scavenger injured", 1, true, true, false, 0},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        fort().setNumFood(10);
        fort().setMorale(50);
        if (c.injury) hospital();
        auto sq = place(MapSquareType::mall, true, 20, 3);
        auto team = crew(Crew(c.crewSize, 0));
        // Each member gets a dog because either of the two may become the casualty.
        if (c.injury) {  // a dog holder is injured without a roll
            for (auto& q : team)
                fort().equipment.push_back(Equipment::make(EquipType::DOG_SMALL, false, q));
            // A dog was buried today: the story asks about no other for a while.
            fort().addPlot(PlotCannibalism::EAT_KILLED_DOG_NO);
        }
        auto m = run(sq, team, 100);
        auto& r = *m->result;
        // The sum fixes a single casualty even for a crew of two, and the next line settles which
        // sort it was.
        ASSERT_EQ(r.killedQuenlos.size() + r.injuredQuenlos.size(), 1u) << c.what;
        ASSERT_EQ(r.injuredQuenlos.size(), c.injury ? 1u : 0u) << c.what;
        EXPECT_EQ(r.title().value_or(""), c.failed ? "Mission failed" : "Scavenged for Supplies") << c.what;
        EXPECT_EQ(r.getStatChange(Result::STAT_FOOD) > 0, c.food) << c.what;
        EXPECT_EQ(sq->numFood, c.food ? 20 - m->numFoodFound : 20) << c.what;
        EXPECT_FALSE(m->foundEquipment) << c.what;
        EXPECT_EQ(sq->numEquipment, 3) << c.what;
        EXPECT_EQ(m->moraleChange, 0) << c.what;
        int trained = 0;
        // Skill 5 marks a trained survivor, as the crew starts at 0. An injured member still
        // learns, so a crew of two counts 2; a dead one does not, which gives 1; a failed mission
        // gives 0.
        for (auto& q : team)
            trained += q->getSkillRaw(Quenlo::SKILL_SCAVENGING) == 5;
        EXPECT_EQ(trained, c.food ? (c.injury ? 2 : 1) : 0) << c.what;
        // Injury rows are left out because their texts come from the shared away stories, so the 0
        // in their ownTexts is never compared.
        if (!c.injury) {
            EXPECT_EQ(r.possibleText.size(), c.ownTexts) << c.what;
        }
    }
}

}  // namespace
