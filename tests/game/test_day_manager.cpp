/*
 * Runs days through DayManager on a small fort and checks which top bar parts stay hidden, which
 * ending stops a day, what happens to missions overnight, and that the night does not depend on
 * draws made by day. A test changes the fort, the roster or the missions, calls advanceDay, and
 * then reads EndMenu and ResultsMenu. An ending interrupts the day before its result pages, and
 * resumeAfterEndgame carries on with the win missions that were left waiting. That state is static
 * and outlives a single call, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "test_fort_fixture.h"
#include "testkit/driver.h"
#include "testkit/replay.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

// A win mission that wins its ending when it finishes.
class TestWin : public Mission {
public:
    TestWin(MapSquarePtr square, std::string ending)
        : Mission(std::move(square)), ending(std::move(ending)) {}
    std::string ending;
    // This makes DayManager treat it as a win mission. Its finish reports the given name as the
    // ending, so EndMenu::lastEnding tells which of several missions got its turn.
    bool isWinMission() const override { return true; }
    void subclassFinish() override { EndMenu::winGame(ending); }
};

class DayManagerTest : public FortTest {
protected:
    std::vector<MapSquarePtr> core;
    void SetUp() override {
        FortTest::SetUp();
        for (auto [x, y] : {std::pair{5, 5}, {4, 5}, {5, 4}, {4, 4}})
            core.push_back(square(x, y, MapSquareType::office, true));
        square(6, 6, MapSquareType::field);
        finishMap();
        // Set by hand above the four squares of the core, so an ordinary day does not end in the
        // all-squares win. Tests that want that win lower it to the fort's own count.
        Context::map->numFortifyableSquares = 10;
        fort().setNumFood(500);
        fort().setMorale(60);
        for (int i = 0; i < 3; ++i)
            survivor();
    }
};

TEST_F(DayManagerTest, TheTopBarGatesOpenByDayTutorialOrProgress) {
    Player::setTutorial(true);
    // The core's four squares are exactly a quarter of 16, which is not enough to show the counter
    // early. With 15 further down the quarter is 3.75 and the same four squares are.
    DifficultyManager::neededSquares = 16;
    // Danger shows from day 4, the squares from day 5, and morale from day 10, or from day 5 if it
    // is low. Having seen the matching tutorial message opens a gate before its day.
    struct Case {
        const char* name;
        int day, morale;
        std::vector<std::string> seen;
        bool danger, squares, moraleHidden;
    } cases[] = {
        {"day 3", 3, 60, {}, true, true, true},
        {"day 3, danger seen", 3, 60, {TutorialMenu::TUTORIAL_DANGER}, false, true, true},
        {"day 4", 4, 60, {}, false, true, true},
        {"day 4, unhappy", 4, 39, {}, false, true, true},
        {"day 5, unhappy", 5, 39, {}, false, false, false},
        {"day 9", 9, 60, {}, false, false, true},
        {"day 9, morale seen", 9, 60, {TutorialMenu::TUTORIAL_MORALE}, false, false, false},
        {"day 4, winning seen", 4, 60, {TutorialMenu::TUTORIAL_WINNING}, false, false, true},
        {"day 10", 10, 60, {}, false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fort().day = c.day;
        fort().setMorale(c.morale);
        fort().seenTutorialMessages = c.seen;
        EXPECT_EQ(DayManager::hideDanger(), c.danger);
        EXPECT_EQ(DayManager::hideSquares(), c.squares);
        EXPECT_EQ(DayManager::hideMorale(), c.moraleHidden);
    }
    // More than a quarter of the needed squares shows the counter early.
    fort().day = 2;
    fort().seenTutorialMessages.clear();
    DifficultyManager::neededSquares = 15;
    EXPECT_FALSE(DayManager::hideSquares());
    // With the tutorial off nothing is held back, not even on day 2 with no message seen.
    Player::setTutorial(false);
    EXPECT_FALSE(DayManager::hideDanger());
}

TEST_F(DayManagerTest, TheRandomPointerRestartsAtTheSeedAndDay) {
    Utils::setOriginalRandomSeed(1234);
    fort().day = 7;
    // The seed for a day is the original seed plus 1000 times the day, here 8234. Two draws are
    // fetched because setRandomPointer uses up the first itself, so the next one after it is
    // expected[1].
    auto expected = drawsAt(1234 + 7000, 2);
    // Moves the generator on, so that the pointer has to be put back and cannot match by standing
    // still.
    Utils::getRandomNumber(0, 1);
    DayManager::setRandomPointer();
    EXPECT_EQ(platform::Random::next(), expected[1]);
}

TEST_F(DayManagerTest, WinsBeforeLossesAndTheChurchEndingStopsTheDay) {
    struct Case {
        const char* name;
        bool allSquares;
        int killSurvivors;
        bool dance;
        std::string ending;
        bool everyoneDead, pages;
    } cases[] = {
        {"all squares", true, 0, false, PlotConstitution::WIN_ALLSQUARES, false, false},
        {"lost", false, 2, false, "lose", true, false},
        {"lost, dancing", false, 2, true, PlotEmbrace::WIN_EMBRACE, false, false},
        {"won and lost", true, 2, false, PlotConstitution::WIN_ALLSQUARES, false, false},
        {"neither", false, 0, false, "", false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand because advanceDay can leave a fort without people or squares, and each case
        // needs a new one. The size of the fort is read only after this, when the squares exist.
        SetUp();
        if (c.allSquares)
            Context::map->numFortifyableSquares = static_cast<int>(fort().fortifiedSquares.size());
        // A copy, so that the indices below stay valid while killQuenlo works on the roster.
        auto living = roster().livingQuenlos;
        // Two deaths out of three already lose the game. The loss then takes the last survivor and
        // the squares as well, which is why nobody is left alive in that case.
        for (int i = 0; i < c.killSurvivors; ++i)
            roster().killQuenlo(living[i], "test", true);
        // The plot turns the same loss into an ending of its own, and the last survivor lives.
        if (c.dance) fort().addPlot(PlotEmbrace::DANCE_TO_DEATH);
        DayManager::advanceDay();
        EXPECT_EQ(EndMenu::lastEnding.value_or(""), c.ending);
        EXPECT_EQ(roster().numLivingQuenlos() == 0, c.everyoneDead);
        if (c.everyoneDead) {
            EXPECT_TRUE(fort().fortifiedSquares.empty());
        }
        // The pages appear only when the day got past the endings. In the case that is both won
        // and lost the win is found first, so the loss never kills anyone.
        EXPECT_EQ(ResultsMenu::pagesShowing(), c.pages);
        TearDown();
    }
}

TEST_F(DayManagerTest, TheAllSquaresEndingComesOnce) {
    Context::map->numFortifyableSquares = static_cast<int>(fort().fortifiedSquares.size());
    DayManager::advanceDay();
    EXPECT_EQ(EndMenu::lastEnding, PlotConstitution::WIN_ALLSQUARES);
    DayManager::resumeAfterEndgame();
    EXPECT_FALSE(EndMenu::showingEnd);
    // Cleared because it would otherwise still hold the first ending and hide whether a second one
    // came. The fort still owns all squares on this second day.
    EndMenu::lastEnding.reset();
    DayManager::advanceDay();
    EXPECT_FALSE(EndMenu::showingEnd);
    EXPECT_FALSE(EndMenu::lastEnding);
}

TEST_F(DayManagerTest, AWinMissionBehindOneThatFinishedWaitsForKeepPlaying) {
    // Before any day of the run, KEEP PLAYING only clears the ending.
    EndMenu::showingEnd = true;
    DayManager::resumeAfterEndgame();
    EXPECT_FALSE(EndMenu::showingEnd);

    auto q = roster().livingQuenlos;
    auto first = std::make_shared<TestWin>(core[0], "firstWin");
    auto second = std::make_shared<TestWin>(core[1], "secondWin");
    // Each mission needs someone on it and a place in the fort's list before it starts; the order
    // in the list decides which one finishes first.
    for (auto& [m, who] : {std::pair{first, q[0]}, {second, q[1]}}) {
        m->addQuenlo(who);
        fort().missions.push_back(m);
        m->start();
    }
    DayManager::advanceDay();
    EXPECT_TRUE(first->finished);
    // The first ending stops the round of win missions, so the second has not even counted the day
    // yet.
    EXPECT_EQ(second->daysElapsed, 0);
    EXPECT_TRUE(logHas("one win mission finished."));
    EXPECT_EQ(EndMenu::lastEnding, "firstWin");
    EXPECT_FALSE(ResultsMenu::pagesShowing());

    DayManager::resumeAfterEndgame();
    EXPECT_TRUE(second->finished);
    EXPECT_EQ(EndMenu::lastEnding, "secondWin");

    // A win mission left over from a game that was replaced is skipped.
    auto stale = std::make_shared<TestWin>(core[2], "staleWin");
    stale->addQuenlo(q[2]);
    stale->startDay = 0;
    SetUp();
    // Planted after SetUp, so that the waiting list names a mission the new fort does not know.
    // The shared pointer keeps it alive, and its day count staying at 0 shows it was passed over.
    DayManager::winMissions = std::vector<MissionPtr>{stale};
    DayManager::resumeAfterEndgame();
    EXPECT_EQ(stale->daysElapsed, 0);
}

TEST_F(DayManagerTest, MissionsStartedInTheDayAdvanceThatNightAndPlannedOnesAreDropped) {
    auto q = roster().livingQuenlos;
    auto started = startMission<Mission>(square(7, 7, MapSquareType::field), {q[0]});
    auto planned = std::make_shared<Mission>(square(7, 6, MapSquareType::field));
    planned->addQuenlo(q[1]);
    // Listed but never started, which is what makes it a planned mission. The night removes it and
    // sets its survivor free.
    fort().missions.push_back(planned);
    DayManager::advanceDay();
    EXPECT_TRUE(started->finished);
    EXPECT_FALSE(Utils::vectorContains(fort().missions, planned));
    EXPECT_TRUE(q[1]->isIdle());
    EXPECT_EQ(fort().day, 2);
}

// What the player draws during the day does not change the night.
TEST(DayCycle, DaytimeDrawsDoNotChangeTheNight) {
    std::vector<std::string> digests[2];
    for (int extra : {0, 50}) {
        // A new harness for each run, so the second game starts from the same state as the first
        // and differs only in the 50 extra draws.
        testkit::Harness harness;
        testkit::Driver driver(harness);
        std::ostringstream out;
        for (const char* line : {"newgame seed=8 size=small", "mission 5,6 MissionAwayScavenge 3 4",
                                 "mission 6,6 MissionAwayClear 2", "mission 6,5 MissionAwayClear 5"})
            ASSERT_TRUE(driver.runLine(line, out)) << out.str();
        for (int i = 0; i < extra; ++i)
            Utils::getRandomNumber(0, 1);
        ASSERT_TRUE(driver.runLine("end-day", out)) << out.str();
        auto digest = testkit::gameDigest();
        // The draw counter differs by those extra draws in any case, so it is left out of the
        // comparison; everything else in the digest has to match.
        std::erase_if(digest, [](auto& field) { return field.first == "random.draws"; });
        digests[extra != 0].push_back(testkit::digestLine(digest));
    }
    EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
