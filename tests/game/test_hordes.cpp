/*
 * Takes the zombie horde through its life on a straight street: it forms, marches in, warns,
 * attacks, or runs into a mission. The tests set up a game with build, some of them once per table
 * row, and then mostly call ZombieMobManager::advanceMob, which either forms a horde or moves the
 * present one a square nearer to the fort. What happened is read back from two places: the horde's
 * square through mob(), and the results queued in ResultsMenu, looked up by title. The difficulty,
 * the day and flags such as Fort::isEndOfWinter are shared game state, so they must be set after
 * build and before the call under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

// The fort at (2,2) and a street running east from it: the square at
// (2 + k, 2) lies k steps from the fort.
class HordeTest : public FortTest {
protected:
    std::vector<MapSquarePtr> street;  // street[k] at distance k; street[0] is the fort

    // The squares have to be in place before finishMap, and the day is set last, on the new game's
    // fort. With the default length the street reaches distance 6; a length of 2 leaves only
    // street[1] and street[2] beside the fort.
    void build(const std::string& difficulty, int day, int length = 6) {
        newGame(difficulty);
        // Table tests call build once per row. Without this, street[k] would still name a square
        // of the previous row's map.
        street.clear();
        street.push_back(square(2, 2, MapSquareType::police, true));
        for (int k = 1; k <= length; ++k)
            street.push_back(square(2 + k, 2, MapSquareType::park));
        finishMap();
        fort().day = day;
    }
    MapSquarePtr mob() const { return ZombieMobManager::zombieMobSquare(); }
    // Gives the first result with that title, or null when there is none. A row that expects no
    // result relies on build having left the queue without those of the row before.
    ResultPtr queued(const std::string& title) const {
        for (auto& r : ResultsMenu::results())
            if (r->title() == title) return r;
        return nullptr;
    }
};

TEST_F(HordeTest, AHordeFormsOnItsScheduleWhenNoneIsAbout) {
    // On "Kind of Tough" days 25 and 35 bring a horde while 24 and 30 do not, and other
    // difficulties have days of their own. The last row shows that late winter brings one as early
    // as day 10.
    struct Case {
        const char* difficulty;
        int day;
        bool lateWinter, existing, forms;
    } cases[] = {
        {"Kind of Tough", 24, false, false, false}, {"Kind of Tough", 25, false, false, true},
        {"Kind of Tough", 30, false, false, false}, {"Kind of Tough", 35, false, false, true},
        {"Kind of Tough", 35, false, true, false},  {"Pretty Easy", 45, false, false, true},
        {"Challenging", 33, false, false, true},    {"Challenging", 35, false, false, false},
        {"Seriously Hard", 32, false, false, true}, {"Impossible", 31, false, false, true},
        {"Impossible", 32, false, false, false},    {"Kind of Tough", 10, true, false, true},
    };
    for (auto& c : cases) {
        build(c.difficulty, c.day);
        Fort::isEndOfWinter = c.lateWinter;
        // Day 35 would form a horde, but one at distance 5 is already about, so the same call
        // moves it to street[4] and no sighting is queued.
        if (c.existing) street[5]->setHasZombieMob(true);
        ZombieMobManager::advanceMob();
        std::string label = std::string(c.difficulty) + " day " + std::to_string(c.day);
        auto sighted = queued("Zombie Horde Sighted");
        EXPECT_EQ(sighted != nullptr, c.forms) << label;
        if (c.existing) {
            EXPECT_EQ(mob(), street[4]) << label << ": the old horde marched instead";
        }
        // Rows without a sighting end here, since the checks below read through the pointer.
        if (!sighted) continue;
        ASSERT_TRUE(mob()) << label;
        // Both bounds are allowed distances: 3 to 6 steps normally, 2 to 3 in late winter.
        int lo = c.lateWinter ? 2 : 3, hi = c.lateWinter ? 3 : 6;
        EXPECT_GE(ZombieMobManager::mobDistance(), lo) << label;
        EXPECT_LE(ZombieMobManager::mobDistance(), hi) << label;
        EXPECT_EQ(sighted->type, Result::TYPE_EVENT);
        EXPECT_EQ(sighted->square(), mob());
        EXPECT_EQ(sighted->possibleText.size(), 4u) << label;
    }
}

TEST_F(HordeTest, TheSightingKeepsItsFourTextsInEitherLanguage) {
    std::vector<std::string> first;
    for (bool harsh : {true, false}) {
        build("Kind of Tough", 25);
        // Must come before advanceMob, because that call queues the result whose texts are
        // compared.
        Player::setHarshLanguage(harsh);
        ZombieMobManager::advanceMob();
        auto sighted = queued("Zombie Horde Sighted");
        ASSERT_TRUE(sighted);
        ASSERT_EQ(sighted->possibleText.size(), 4u);
        first.push_back(sighted->possibleText[0]);
        // The strength is named in tens: 37 on day 25 reads as 30.
        EXPECT_NE(sighted->possibleText[2].find(" 30 "), std::string::npos) << sighted->possibleText[2];
        // The second text gives the distance in the form Utils::getNumberText produces, so the
        // check works wherever the horde was placed.
        EXPECT_NE(sighted->possibleText[1].find(Utils::getNumberText(ZombieMobManager::mobDistance())),
                  std::string::npos);
    }
    EXPECT_NE(first[0], first[1]);
}

TEST_F(HordeTest, NoHordeFormsWithoutRoomForItOrOnceTheCureIsFound) {
    // Nothing at distance 3 or more.
    build("Kind of Tough", 25, 2);
    ZombieMobManager::advanceMob();
    EXPECT_FALSE(mob());
    EXPECT_TRUE(ResultsMenu::results().empty());

    build("Kind of Tough", 25);
    // The cure stops new hordes only: day 25 would otherwise form one, as the sighting test shows.
    fort().addPlot(PlotCure::WIN_CURE_RESEARCHED);
    ZombieMobManager::advanceMob();
    EXPECT_FALSE(mob());
    // One already about still marches.
    street[4]->setHasZombieMob(true);
    ZombieMobManager::advanceMob();
    EXPECT_EQ(mob(), street[3]);

    // The attack test switch stops hordes altogether.
    build("Kind of Tough", 25);
    Config::DISABLE_ZOMBIE_ATTACKS = true;
    ZombieMobManager::advanceMob();
    EXPECT_FALSE(mob());
    street[4]->setHasZombieMob(true);
    ZombieMobManager::advanceMob();
    EXPECT_EQ(mob(), street[4]);
}

TEST_F(HordeTest, TheHordeGrowsWithTheDay) {
    // The rows fit a factor on the day, rounded down: on day 25, 1.5 gives 37.5 and so 37, and 2.5
    // gives 62.5 and so 62. "Impossible" is no stronger than "Seriously Hard". Late winter adds
    // half again: 100 * 2 * 1.5 = 300.
    struct Case {
        const char* difficulty;
        int day;
        bool lateWinter;
        int strength;
    } cases[] = {
        {"Pretty Easy", 25, false, 25},    {"Kind of Tough", 25, false, 37}, {"Challenging", 25, false, 50},
        {"Seriously Hard", 25, false, 62}, {"Impossible", 25, false, 62},    {"Challenging", 100, true, 300},
    };
    for (auto& c : cases) {
        build(c.difficulty, c.day);
        Fort::isEndOfWinter = c.lateWinter;
        // No horde has been placed, so the strength follows from the game's state and not from a
        // square.
        EXPECT_EQ(ZombieMobManager::mobStrength(), c.strength) << c.difficulty << " day " << c.day;
    }
}

TEST_F(HordeTest, TheHordeMarchesInWarnsAttacksAndIsGone) {
    build("Kind of Tough", 26);
    street[3]->setHasZombieMob(true);
    ZombieMobManager::advanceMob();
    EXPECT_EQ(mob(), street[2]);
    EXPECT_FALSE(street[3]->hasZombieMob());
    EXPECT_TRUE(ResultsMenu::results().empty());

    // The second march ends one step from the fort, which is what queues the warning; the first,
    // to distance 2, queued nothing.
    ZombieMobManager::advanceMob();
    EXPECT_EQ(mob(), street[1]);
    auto warning = queued("Horde Approaches");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->possibleText.size(), 4u);
    EXPECT_EQ(warning->square(), street[1]);

    // That night it attacks with the day's strength, and is spent.
    fort().day = 27;
    survivor();
    ZombieAttackManager::zombiesAttack();
    // mobStrength can still be asked after the horde is gone, and the day has not changed since
    // the attack, so both sides are figures for day 27.
    EXPECT_EQ(ZombieAttackMenu::lastAttack.strength, ZombieMobManager::mobStrength());
    EXPECT_FALSE(mob());
    EXPECT_FALSE(street[1]->hasZombieMob());
    EXPECT_EQ(street[1]->numZombies(), 0) << "its zombies do not stay behind";
}

TEST_F(HordeTest, AHordeMarchingOntoAMissionCallsItOff) {
    // The horde starts at distance from and the mission stands one step nearer, so a single march
    // brings them together: from 3 meets the crew on street[2], from 2 on street[1].
    struct Case {
        const char* name;
        int from;
        bool research;
        const char* title;
        size_t texts;
    } cases[] = {
        {"on its way", 3, false, "Mission Cancelled", 4},
        {"next to the fort", 2, false, "Mission Cancelled", 3},
        {"while the scientist waits for data", 3, true, "Horde Research", 1},
    };
    for (auto& c : cases) {
        build("Kind of Tough", 26);
        if (c.research) {
            // The scientist is in, his story in its points, his request made.
            fort().addPlot(PlotCure::SCIENTIST_JOINS_YES);
            fort().addPlot(PlotCure::HORDE_REQUESTED);
        }
        auto a = survivor(), b = survivor();
        auto mission = startMission<MissionAwayScout>(street[c.from - 1], {a, b});
        street[c.from]->setHasZombieMob(true);
        ZombieMobManager::advanceMob();
        EXPECT_EQ(mob(), street[c.from - 1]) << c.name;
        auto report = queued(c.title);
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->type, Result::TYPE_MISSION);
        EXPECT_EQ(report->possibleText.size(), c.texts) << c.name;
        EXPECT_TRUE(a->isIdle() && b->isIdle()) << c.name << ": the crew is home to defend";
        EXPECT_EQ(street[c.from - 1]->mission(), nullptr);
        // In the second row the horde ends on street[1], where it would normally give its warning;
        // the mission report takes that place.
        EXPECT_FALSE(queued("Horde Approaches")) << c.name;
        // Only the row with the waiting scientist records the data as collected; an ordinary
        // cancelled mission must leave the plot alone.
        EXPECT_EQ(fort().hasPlot(PlotCure::HORDE_COLLECTED), c.research);
        if (c.research) {
            EXPECT_NE(report->text()->find(PlotCure::SCIENTIST_NAME), std::string::npos);
        }
    }
}

}  // namespace
