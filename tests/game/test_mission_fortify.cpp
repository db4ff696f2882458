/*
 * Checks what reclaiming a map square for the fort demands, how long it takes, what it yields and
 * which report it leaves. The fixture tests lay out a small map by hand, finish it, start the
 * mission on a square and run it to its end. They then read the last entry of the shared results
 * list, so a test that reclaims twice empties that list in between. The last test takes the other
 * road: it sends text commands to a driver and moves one square from scouting through clearing to
 * reclaiming, day by day. Config switches are global and are put back after use.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/MissionAwayFortify.h"
#include "test_away_fixture.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

using namespace haldrune;
using awayfixture::AwayTest;

namespace {

// Lays out the smallest map on which a reclaim can go through: one fort square and a scouted
// neighbour. The tests change one condition at a time from there.
class FortifyTest : public AwayTest {
protected:
    // The last argument makes the square part of the fort from the start, so distances are counted
    // from (2, 2).
    MapSquarePtr fortSquare() { return square(2, 2, MapSquareType::police, true); }
    // A scouted square free of zombies, next to the fort's police station.
    MapSquarePtr target(const MapSquareTypePtr& type, int x = 3, int y = 2) {
        // Called for its effect on the map; the returned square isn't needed. Without a fort
        // square beside it the target would be refused as too far away.
        fortSquare();
        auto sq = square(x, y, type);
        sq->setScouted(true);
        return sq;
    }
    // Starts the mission and runs it to its end, with one plain survivor when no crew is given.
    // Gives the newest entry of the results list, or null when the list is empty. A mission that
    // queues a question after its own report therefore hands back the question, which the subway
    // tests rely on.
    ResultPtr reclaim(const MapSquarePtr& sq, const std::vector<QuenloPtr>& crew = {}) {
        auto m =
            startMission<MissionAwayFortify>(sq, crew.empty() ? std::vector<QuenloPtr>{survivor()} : crew);
        runToEnd(m);
        return ResultsMenu::results().empty() ? nullptr : ResultsMenu::results().back();
    }
    // ResultsMenu::answer wants a position in the list, not the report itself. For a report that
    // isn't in the list this gives the list's size, one past the last valid position.
    static size_t indexOf(const ResultPtr& report) {
        auto& all = ResultsMenu::results();
        return static_cast<size_t>(std::find(all.begin(), all.end(), report) - all.begin());
    }
};

// The first row breaks two rules at once, unscouted and with 4 zombies, and must get the scouting
// message: that shows scouting is tested before the zombies. The rows after it break one rule or
// none.
TEST_F(FortifyTest, ReclaimingIsRefusedInOrderWithTheSubwayException) {
    struct Case {
        const char* label;
        MapSquareTypePtr type;
        int x, zombies;
        bool scouted, linkedSubway;
        // Empty means the mission is allowed. The same value serves both checks below: canExecute
        // must be true exactly when there is no reason to give.
        std::optional<std::string> reason;
    } cases[] = {
        {"unscouted", MapSquareType::park, 3, 4, false, false, "We need to scout this park first."},
        {"zombies", MapSquareType::park, 3, 3, true, false,
         "There are too many zombies here, we need to deal with them first."},
        {"two steps out", MapSquareType::park, 4, 0, true, false, "This park is too far away from the fort."},
        {"a lone subway far out", MapSquareType::subway, 6, 0, true, false,
         "This subway is too far away from the fort."},
        {"a subway linked to the fort's", MapSquareType::subway, 6, 0, true, true, std::nullopt},
        {"next to the fort", MapSquareType::park, 3, 0, true, false, std::nullopt},
    };
    for (auto& c : cases) {
        // A new game for each row, so that the fort, squares and survivors of the row before can't
        // change its outcome.
        newGame("Kind of Tough");
        fortSquare();
        // The fort's own entrance at (2, 3) is what lets the one at (6, 2) through. The row before
        // has the same distant subway without it and is refused.
        if (c.linkedSubway) square(2, 3, MapSquareType::subway, true);
        auto sq = square(c.x, 2, c.type, false, c.zombies);
        sq->setScouted(c.scouted);
        finishMap();
        survivor();
        MissionAwayFortify m(sq);
        EXPECT_EQ(m.canExecute(), !c.reason) << c.label;
        EXPECT_EQ(m.executeDeniedReason, c.reason) << c.label;
    }
    // The debug shortcut skips every test of its own.
    newGame("Kind of Tough");
    fortSquare();
    // Four steps from the fort both across and down, and with 10 zombies on it, so under the
    // normal rules this square would be refused.
    auto far = square(6, 6, MapSquareType::park, false, 10);
    finishMap();
    survivor();
    // The switch is global and would reach later tests in the same process. The check after it is
    // an EXPECT, which doesn't leave the function on failure, so the line that puts the switch
    // back is still reached.
    Config::CRAZY_EASY = true;
    EXPECT_TRUE(MissionAwayFortify(far).canExecute());
    Config::CRAZY_EASY = false;
}

// An empty crew gives -1 rather than a number of days. Skill adds up over the crew: one builder
// with 10 needs 4 days and two with 15 each need 3. A single 100 still takes 2 days, and it needs
// 60 and 50 together to get down to 1.
TEST_F(FortifyTest, BuildersShortenTheDaysAndNobodyIsEverHurt) {
    auto sq = target(MapSquareType::park);
    finishMap();
    struct Case {
        std::vector<int> building;
        int days;
    } cases[] = {{{}, -1}, {{0}, 5}, {{10}, 4}, {{15, 15}, 3}, {{70}, 2}, {{100}, 2}, {{60, 50}, 1}};
    for (auto& c : cases) {
        // The mission is only planned, not started: days and danger are worked out from whoever
        // was added to it. A new one for each row keeps the earlier builders out of the sum.
        MissionAwayFortify m(sq);
        for (int b : c.building)
            m.addQuenlo(survivor({{Quenlo::SKILL_BUILDING, b}}));
        EXPECT_EQ(m.daysRequiredCalculated(), c.days) << c.building.size();
        // Skipped for the empty crew, whose row is only about the -1.
        if (!c.building.empty()) {
            EXPECT_EQ(m.danger(), 0);
        }
    }
}

// Half the food is rounded up: 9 gives 5 and 1 gives 1. The waiting survivors move to the three
// free neighbours, which take them up to two each, and whoever finds no place is gone. In the
// third row 5 wait and the neighbours hold 1, 0 and 2, so 3 find room and 2 are lost.
TEST_F(FortifyTest, ReclaimingTakesHalfTheFoodAndScattersTheSurvivors) {
    struct Case {
        int food, gained;
        int waiting;
        std::vector<int> neighbours, after;
    } cases[] = {
        {9, 5, 3, {2, 2, 2}, {2, 2, 2}},
        {1, 1, 3, {1, 0, 2}, {2, 2, 2}},
        {0, 0, 5, {1, 0, 2}, {2, 2, 2}},
        {10, 5, 1, {0, 0, 0}, {-1, -1, -1}},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        auto sq = target(MapSquareType::park);
        sq->numFood = c.food;
        sq->numQuenlos = c.waiting;
        // The three sides of (3, 2) that the fort doesn't occupy; the fourth is the police station
        // at (2, 2).
        std::vector<MapSquarePtr> around = {square(4, 2, MapSquareType::park),
                                            square(3, 1, MapSquareType::park),
                                            square(3, 3, MapSquareType::park)};
        for (size_t i = 0; i < around.size(); ++i)
            around[i]->numQuenlos = c.neighbours[i];
        finishMap();
        // A known stock to start from, so that the fort's gain can be compared with the gain the
        // report names.
        fort().setNumFood(100);
        auto builder = survivor();
        auto report = reclaim(sq, {builder});
        ASSERT_TRUE(report);
        EXPECT_EQ(fort().numFood(), 100 + c.gained);
        EXPECT_EQ(report->getStatChange(Result::STAT_FOOD), c.gained);
        EXPECT_TRUE(sq->isFortified());
        // Nobody stays behind on the reclaimed square, not even those for whom the neighbours had
        // no room.
        EXPECT_EQ(sq->numQuenlos, 0);
        EXPECT_EQ(report->getStatChange(Result::STAT_SQUARES), 1);
        // The builder was made without a building skill being given, and one finished reclaim
        // leaves 5 raw points.
        EXPECT_EQ(builder->getSkillRaw(Quenlo::SKILL_BUILDING), 5);
        EXPECT_TRUE(report->killedQuenlos.empty() && report->injuredQuenlos.empty());
        int before = 0, after = 0;
        for (size_t i = 0; i < around.size(); ++i) {
            before += c.neighbours[i];
            after += around[i]->numQuenlos;
            // A row holds -1 where the one survivor may go to any of the three neighbours. There
            // only the total below is checked, not who received him.
            if (c.after[i] >= 0) {
                EXPECT_EQ(around[i]->numQuenlos, c.after[i]);
            }
        }
        // Three neighbours with two places each make 6. With 3 already there, room is 3, so of 5
        // waiting the total may rise by 3 and no more; with all three full it doesn't rise at all.
        int room = 6 - before;
        EXPECT_EQ(after - before, std::min(room, c.waiting)) << c.waiting << " waiting";
    }
}

TEST_F(FortifyTest, AChurchLiftsMoraleAndAPoliceStationTheDefence) {
    auto church = target(MapSquareType::church);
    auto police = square(2, 3, MapSquareType::police);
    police->setScouted(true);
    finishMap();
    fort().setMorale(50);
    auto report = reclaim(church);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->getStatChange(Result::STAT_MORALE), 5);
    EXPECT_EQ(report->title(), "church Reclaimed");
    // reclaim hands back the newest entry. With the church's report still in the list, a second
    // mission that queued nothing would return that one and pass the null check.
    ResultsMenu::clearResults();
    report = reclaim(police);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->getStatChange(Result::STAT_DEFENSE), Fort::BUILDING_DEFENSE_BONUS);
    // The morale is the church's own bonus, so a police station must leave that figure at zero.
    EXPECT_EQ(report->getStatChange(Result::STAT_MORALE), 0);
}

TEST_F(FortifyTest, TheFirstSubwayEntranceAsksAboutTheOther) {
    for (int answer : {1, 2}) {
        newGame("Kind of Tough");
        auto entrance = target(MapSquareType::subway);
        // Far from the fort, never scouted here and with 12 zombies on it: a Yes must take it all
        // the same, although a mission of its own would be refused.
        auto other = square(7, 7, MapSquareType::subway, false, 12);
        finishMap();
        // A crew of two: the mission's report and the question each draw
        // their mentioned survivor, around the loss roll.
        auto crew =
            std::vector<QuenloPtr>{survivor({}, true, "First Builder"), survivor({}, true, "Second Builder")};
        auto m = startMission<MissionAwayFortify>(entrance, crew);
        // The mission is started before the counting begins, so draws made while starting it don't
        // count. The three are the two mentions and the loss roll.
        EXPECT_EQ(drawsOf([&] { runToEnd(m); }), 3u);
        auto question = std::dynamic_pointer_cast<ResultWithOptions>(ResultsMenu::results().back());
        ASSERT_TRUE(question);
        // Which of the two is mentioned is left to chance, so either one is accepted.
        EXPECT_TRUE(question->mentionedQuenlo() == crew[0] || question->mentionedQuenlo() == crew[1]);
        EXPECT_EQ(question->type, Result::TYPE_OPTIONS);
        EXPECT_EQ(question->title(), "Subway Fortified");
        EXPECT_EQ(question->square(), other);
        EXPECT_EQ(question->option1Title, "Yes");
        EXPECT_EQ(question->option2Title, "No");
        EXPECT_EQ(poolSize(question), 1u);
        // Taken after the first entrance has joined the fort, so that the difference below comes
        // from the answer alone.
        size_t squaresBefore = fort().fortifiedSquares.size();
        // Answer 1 is option 1, Yes, and 2 is No. Both give an outcome report, but only Yes adds a
        // square.
        auto outcome = ResultsMenu::answer(indexOf(question), answer);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->type, Result::TYPE_OPTIONS_OUTCOME);
        EXPECT_EQ(outcome->title(), "Subway Fortified");
        EXPECT_EQ(other->isFortified(), answer == 1);
        EXPECT_EQ(outcome->getStatChange(Result::STAT_SQUARES), answer == 1 ? 1 : 0);
        EXPECT_EQ(fort().fortifiedSquares.size(), squaresBefore + (answer == 1 ? 1 : 0));
        if (answer == 1) {
            EXPECT_EQ(other->numZombies(), 0);
        }
    }
}

TEST_F(FortifyTest, YesToTheSubwayGainsNothingWhenTheOtherEntranceIsAlreadyOurs) {
    auto entrance = target(MapSquareType::subway);
    auto other = square(2, 3, MapSquareType::subway);
    other->setScouted(true);
    finishMap();
    auto question = reclaim(entrance);
    ASSERT_TRUE(std::dynamic_pointer_cast<ResultWithOptions>(question));
    // Reclaimed meanwhile, say by a mission of its own the same night.
    other->setFortified(true);
    // Counted after the other entrance was marked as fortified, so the check holds whether or not
    // that call already put it on the fort's list.
    size_t squaresBefore = fort().fortifiedSquares.size();
    auto outcome = ResultsMenu::answer(indexOf(question), 1);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->getStatChange(Result::STAT_SQUARES), 0);
    EXPECT_EQ(fort().fortifiedSquares.size(), squaresBefore);

    // Once both are ours, reclaiming asks nothing.
    ResultsMenu::clearResults();
    // Next to (3, 2), which the first half of the test made part of the fort, so it is near enough
    // to be reclaimed.
    auto third = square(4, 2, MapSquareType::subway);
    third->setScouted(true);
    auto report = reclaim(third);
    ASSERT_TRUE(report);
    EXPECT_FALSE(std::dynamic_pointer_cast<ResultWithOptions>(report));
    EXPECT_EQ(report->title(), "subway Reclaimed");
}

TEST_F(FortifyTest, TheHeliportIsSabotagedTheFirstTimeOnly) {
    auto heliport = target(MapSquareType::airport);  // (3, 2) and (3, 3)
    // On the far side of the fort from the first heliport, and also next to it, so both can be
    // reclaimed in the same game.
    auto second = square(1, 2, MapSquareType::airport);
    second->setScouted(true);
    finishMap();
    auto report = reclaim(heliport);
    ASSERT_TRUE(report);
    // The sabotage takes the place of the usual report. It turns the square into the broken kind
    // and leaves a plot mark on the fort, and with that mark there the second heliport gets the
    // ordinary report.
    EXPECT_EQ(report->title(), "Sabotage at the Heliport!");
    EXPECT_EQ(report->type, Result::TYPE_EVENT);
    EXPECT_EQ(poolSize(report), 1u);
    EXPECT_EQ(heliport->type(), MapSquareType::airportBroken);
    EXPECT_TRUE(fort().hasPlot(PlotAirport::FORTIFIED_AIRPORT));

    ResultsMenu::clearResults();
    report = reclaim(second);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->title(), "heliport Reclaimed");
    EXPECT_EQ(report->type, Result::TYPE_MISSION);
    EXPECT_EQ(second->type(), MapSquareType::airport);
    // The general pool has 7 texts, while the sabotage had a single text of its own.
    EXPECT_EQ(poolSize(report), 7u);
}

TEST_F(FortifyTest, TheCityHallCountsTheBlocksStillToGo) {
    for (bool constitution : {false, true}) {
        newGame("Kind of Tough");
        // Set before the mission runs, because the text is chosen when the report is made. With
        // the constitution won there is nothing left to count down, and the hall gets the general
        // pool.
        if (constitution) fort().addPlot(PlotConstitution::WIN_CONSTITUTION);
        auto hall = target(MapSquareType::cityHall);
        finishMap();
        auto report = reclaim(hall);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->title(), "city hall Reclaimed");
        if (constitution) {
            EXPECT_EQ(poolSize(report), 7u);
            continue;
        }
        ASSERT_EQ(poolSize(report), 1u);
        // Read after the reclaim, so the text must name the number that holds with the hall
        // already taken.
        auto expected = std::string("The city hall is in human hands again. Just ") +
                        Utils::getNumberText(PlotConstitution::squaresToGo()) + " more city blocks to go";
        // With a start position of 0, rfind looks for the text at the very beginning only, which
        // makes this a starts-with test. What follows the number is left open.
        EXPECT_EQ(report->possibleText[0].rfind(expected, 0), 0u) << report->possibleText[0];
    }
}

// After the loss roll, a kind with texts of its own draws whether the
// general pool joins them; a kind without any takes the general pool
// without a draw.
TEST_F(FortifyTest, TypeTextsAndTheGeneralPool) {
    // The pool sizes tell where the texts came from. A warehouse has 1 of its own: a draw of 0.2
    // lets the 7 general ones join and makes 8, a draw of 0.7 leaves 1. The trailer park has none,
    // so it shows the 7 general texts even at 0.7, worded by the language setting.
    struct Case {
        MapSquareTypePtr type;
        bool harsh;
        double generalDraw;
        size_t pool;
        const char* part;
    } cases[] = {
        {MapSquareType::warehouse, false, 0.2, 8, "build something else"},
        {MapSquareType::warehouse, false, 0.7, 1, "build something else"},
        {MapSquareType::school, false, 0.7, 2, "something to learn"},
        {MapSquareType::motel, true, 0.7, 2, "filthy as hell"},
        {MapSquareType::motel, false, 0.7, 2, "rooms are filthy, but"},
        {MapSquareType::trailerpark, false, 0.7, 7, "walled up"},
        {MapSquareType::trailerpark, true, 0.7, 7, "ache like hell"},
    };
    for (auto& c : cases) {
        newGame("Kind of Tough");
        Player::setHarshLanguage(c.harsh);
        auto sq = target(c.type);
        finishMap();
        auto m = startMission<MissionAwayFortify>(sq, {survivor()});
        // Seeded after the start, so that the first draw left is the loss roll, for which all
        // values will do. The second is held to a narrow band at generalDraw and decides whether
        // the general pool joins.
        seedWithDraws({{0, 1}, {c.generalDraw, c.generalDraw + 0.01}});
        runToEnd(m);
        auto report = queued(c.type->typeName + " Reclaimed");
        ASSERT_TRUE(report) << c.type->typeName;
        EXPECT_EQ(poolSize(report), c.pool) << c.type->typeName;
        EXPECT_TRUE(poolHas(report, c.part)) << c.type->typeName;
    }
}

// The hint is found by a chain of chances, and a test whose condition fails takes no draw.
// Recruiting needs a scouted square with survivors, the food hint needs more than 5 food, the
// builders' hint is open to all, and the last hint is what remains. With 0 survivors and 6 food, a
// first draw of 0.34 or more misses the food hint and a second of 0.5 or more misses the
// builders', which makes 2 draws.
TEST_F(FortifyTest, TipDrawsOnlyAsFarAsItsTestsGet) {
    auto sq = target(MapSquareType::park);
    finishMap();
    struct Case {
        int quenlos, food;
        bool scouted;
        std::vector<std::pair<double, double>> draws;
        const char* tip;
        uint64_t numDraws;
    } cases[] = {
        {2,
         9,
         true,
         {{0, 0.5}},
         "Recruit the survivors here first or they'll run away to a neighboring square.",
         1},
        {2,
         9,
         true,
         {{0.5, 1}, {0, 0.33}},
         "If you reclaim now, you'll automatically scavenge half the food but no "
         "equipment.",
         2},
        {2,
         9,
         false,
         {{0, 0.33}},
         "If you reclaim now, you'll automatically scavenge half the food but no "
         "equipment.",
         1},
        {0, 5, true, {{0, 0.5}}, "Higher level builders work faster.", 1},
        {0, 6, true, {{0.34, 1}, {0.5, 1}}, "Reclaiming is always 100% safe.", 2},
        {2, 0, true, {{0.5, 1}, {0.5, 1}}, "Reclaiming is always 100% safe.", 2},
    };
    for (auto& c : cases) {
        sq->numQuenlos = c.quenlos;
        sq->numFood = c.food;
        sq->setScouted(c.scouted);
        // The constructor picks the hint, so the seed has to be set directly before it. The square
        // is shared by the rows and gets all three of its values anew each time.
        seedWithDraws(c.draws);
        // Declared outside the counted call, so that the mission outlives it and its hint can be
        // read afterwards.
        std::shared_ptr<MissionAwayFortify> m;
        EXPECT_EQ(drawsOf([&] { m = std::make_shared<MissionAwayFortify>(sq); }), c.numDraws);
        EXPECT_EQ(m->tipText, c.tip);
    }
}

}  // namespace

namespace {

// Sends one command line to the driver and gives back what it printed. An unexpected success or
// failure is recorded along with the output, but the test carries on.
std::string run(testkit::Driver& driver, const std::string& line, bool expectOk = true) {
    std::ostringstream out;
    EXPECT_EQ(driver.runLine(line, out), expectOk) << line << "\n" << out.str();
    return out.str();
}

// Each id has a space in front, as in " 1 2 3", so the result can be put straight behind a mission
// command. With nobody idle it is empty.
std::string idleIds() {
    std::string ids;
    for (auto& q : Context::quenloManager->idleQuenlos())
        ids += " " + std::to_string(q->quenloId);
    return ids;
}

// The road of a square next to the fort, played through the day cycle:
// scouted, cleared, then reclaimed.
TEST(AwayMissionsPlayed, ASquareIsScoutedClearedAndReclaimed) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    run(driver, "newgame seed=77 size=small");
    Config::NOBODY_DIES = true;
    MapSquarePtr target;
    // Takes the first free square next to the fort that has an ordinary report. Subways and plot
    // squares are passed over because they can bring a question or an event instead, and the last
    // check looks for the plain title.
    for (auto& sq : Context::map->allSquares)
        if (!target && !sq->isFortified() && sq->distanceFromFort() == 1 &&
            sq->type() != MapSquareType::subway && sq->type() != MapSquareType::outside &&
            !sq->type()->isPlotSquare())
            target = sq;
    ASSERT_TRUE(target);
    // The squares around a new fort start known; make this one a stranger
    // with a few zombies.
    target->setScouted(false);
    target->setNumZombies(6);
    std::string cell = std::to_string(target->xIndex) + "," + std::to_string(target->yIndex);
    std::string name = target->squareName();

    // The positions in the printed list show the order in which the missions are offered. The
    // refused ones are listed too, with their reasons.
    std::string offered = run(driver, "missions " + cell);
    EXPECT_LT(offered.find("MissionAwayScout"), offered.find("MissionAwayClear")) << offered;
    EXPECT_LT(offered.find("MissionAwayClear"), offered.find("MissionAwayFortify")) << offered;
    EXPECT_NE(offered.find("\"We need to scout this " + name + " first.\""), std::string::npos) << offered;

    // Sends just the first idle survivor. The search starts at 1 to pass the leading space, so " 1
    // 2 3" is cut to " 1"; with one id there is no second space and the whole string is kept.
    run(driver, "mission " + cell + " MissionAwayScout" + idleIds().substr(0, idleIds().find(' ', 1)));
    run(driver, "end-day");
    EXPECT_TRUE(target->isScouted());
    // Once scouted, the square refuses a second scouting, and reclaiming moves on to its next
    // objection, the zombies.
    offered = run(driver, "missions " + cell);
    EXPECT_NE(offered.find("\"This " + name + " has already been scouted.\""), std::string::npos) << offered;
    EXPECT_NE(offered.find("\"There are too many zombies here, we need to deal with them first.\""),
              std::string::npos)
        << offered;

    // Everybody goes, until no zombie is left.
    for (int tries = 0; tries < 5 && target->numZombies() > 0; ++tries) {
        // The idle survivors are asked for anew on each try, since a crew still out can't be sent
        // again. The limit of five tries lets a fight that never ends fail the test instead of
        // hanging it.
        run(driver, "mission " + cell + " MissionAwayClear" + idleIds());
        run(driver, "end-day");
        run(driver, "end-day");
    }
    ASSERT_EQ(target->numZombies(), 0);
    EXPECT_GE(target->safeUntilDay, Context::fort->day);

    run(driver, "mission " + cell + " MissionAwayFortify" + idleIds());
    // Five days are enough: that is what a lone builder without skill needs, and more builders
    // don't take longer.
    for (int day = 0; day < 5 && !target->isFortified(); ++day)
        run(driver, "end-day");
    EXPECT_TRUE(target->isFortified());
    EXPECT_NE(run(driver, "reports").find(name + " Reclaimed"), std::string::npos);
    Config::NOBODY_DIES = false;
}

}  // namespace
