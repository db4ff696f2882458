/*
 * Checks the rules that the Mission base class keeps for its kinds: when a mission may start, how
 * days pass, and what finishing, cancelling and loading do to the crew, the fort's list and the
 * results. A small subclass steered by public fields stands in for a real kind, while a guard post
 * and a recovery bring in rules of their own. A started mission sits in the fort's list, fixes its
 * danger and duration with saveState on the start day, and is then advanced day by day until it
 * finishes. The fort and the result queue are shared, so loops either start a new game or clear
 * and compare against earlier values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

// A kind that reports when told to, and may end like the leave-the-city mission.
class TestKind : public Mission {
public:
    explicit TestKind(MapSquarePtr square) : Mission(std::move(square)) { missionResultTitle = "Test Done"; }
    // The fields are changed after construction, so the overrides must read them when called and
    // not copy them earlier.
    bool withText = false;
    bool leave = false;
    int level = 1;
    int minLevel() const override { return level; }
    // True makes finish() stop early: no report is queued, and the mission keeps its crew and its
    // place in the fort's list.
    bool stopsAfterSubclassFinish() const override { return leave; }
    void subclassFinish() override {
        // Without this text the result stays empty and finish() queues no report.
        if (withText) result->addText("It worked.");
    }
};

class MissionTest : public FortTest {
protected:
    // Belongs to the game made in SetUp. A test that calls newGame lays its own squares instead.
    MapSquarePtr field;
    void SetUp() override {
        FortTest::SetUp();
        square(5, 5, MapSquareType::police, true);
        field = square(5, 6, MapSquareType::field);
        finishMap();
    }
};

TEST_F(MissionTest, CanExecuteRefusesAtTheFirstFailingCheck) {
    // Each setup spoils one condition of a mission that could otherwise start; no reason means it
    // is allowed.
    struct Case {
        const char* name;
        std::function<void(TestKind&)> setup;
        std::optional<std::string> reason;
    } cases[] = {
        {"allowed", [](TestKind&) {}, std::nullopt},
        {"permanently safe", [](TestKind& m) { m.square->safeUntilDay = MapSquare::PERMASAFE_DAY; },
         "Can't even see this mission so of course we can't execute it."},
        {"rioting", [](TestKind&) { Context::fort->rioting = true; }, "People are rioting!"},
        {"celebrating", [](TestKind&) { Context::fort->riotingCelebrating = true; },
         "People are celebrating!"},
        {"horde", [](TestKind& m) { m.square->setHasZombieMob(true); },
         "We're not going anywhere near that zombie horde."},
        {"best skill, one at level 3",
         [](TestKind& m) {
             m.onlyAllowBestSkill = true;
             m.bestQuenloSkills = {Quenlo::SKILL_BUILDING};
             // The one person at hand is untrained, so the level is what fails. In the next case
             // two are required, and the message counts idle Builders instead.
             m.level = 3;
         },
         "Requires a level 3 Builder"},
        {"best skill, two",
         [](TestKind& m) {
             m.onlyAllowBestSkill = true;
             m.bestQuenloSkills = {Quenlo::SKILL_BUILDING};
             m.minQuenlosRequired = 2;
         },
         "We need at least 2 idle Builders to start this mission."},
        {"two idle needed", [](TestKind& m) { m.minQuenlosRequired = 2; },
         "We need at least 2 idle people to start this mission."},
        {"nobody idle", [](TestKind& m) { m.minQuenlosRequired = 9; },
         "We need at least 9 idle people to start this mission."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        newGame("Kind of Tough");
        auto sq = square(5, 6, MapSquareType::field);
        // One idle person meets the default minimum of one, so the first case passes while a
        // minimum of 2 or 9 fails.
        survivor();
        TestKind m(sq);
        // An old reason must not survive: canExecute has to clear it when the mission is allowed
        // and replace it when refused.
        m.executeDeniedReason = "stale";
        c.setup(m);
        EXPECT_EQ(m.canExecute(), !c.reason);
        EXPECT_EQ(m.executeDeniedReason, c.reason);
    }
    // One idle survivor short of one required, and no square at all.
    newGame("Kind of Tough");
    TestKind alone(square(5, 6, MapSquareType::field));
    EXPECT_FALSE(alone.canExecute());
    EXPECT_EQ(alone.executeDeniedReason, "We need at least one idle person to start this mission.");
    TestKind nowhere(nullptr);
    EXPECT_FALSE(nowhere.canExecute());
    // A refusal does not always carry a reason. With no square there is just the log line, so
    // callers must cope with an empty one.
    EXPECT_FALSE(nowhere.executeDeniedReason);
    EXPECT_TRUE(logHas("Square is null in mission.canExecute."));

    // With a level-3 builder idle the mission may start beside untrained people.
    survivor();
    // 30 raw points are enough for level 3. A single such builder satisfies the check; the
    // untrained survivor does not block it.
    survivor({{Quenlo::SKILL_BUILDING, 30}});
    TestKind build(square(6, 6, MapSquareType::field));
    build.onlyAllowBestSkill = true;
    build.bestQuenloSkills = {Quenlo::SKILL_BUILDING};
    build.level = 3;
    EXPECT_TRUE(build.canExecute());
}

TEST_F(MissionTest, AdvanceCountsDaysAndFinishesAtTheDaysRequired) {
    auto q = survivor();
    auto m = startMission<TestKind>(field, {q});
    // Set before saveState, because later days go by the saved duration.
    m->maxDaysRequired = 2;
    m->saveState();

    // Started today: nothing yet.
    m->advance();
    EXPECT_EQ(m->daysElapsed, 0);
    EXPECT_TRUE(logHas("TestKind started today, not advancing."));
    // The day is moved by hand, so nothing but this mission advances. The first step makes 1 of 2
    // days, the second reaches 2 and finishes it.
    ++fort().day;
    m->advance();
    EXPECT_EQ(m->daysElapsed, 1);
    EXPECT_FALSE(m->finished);
    ++fort().day;
    m->advance();
    EXPECT_TRUE(m->finished);
    // Cleared so that the message can come only from the next call.
    clearLog();
    m->advance();
    EXPECT_TRUE(logHas("TestKind already finished, not advancing. "));

    // Planned but never started: dropped from the fort's list.
    auto planned = std::make_shared<TestKind>(field);
    planned->addQuenlo(q);
    // Put in the list by hand, since startMission would also start it. advance() then removes it
    // from the list, and the local pointer keeps it alive for the checks.
    fort().missions.push_back(planned);
    planned->advance();
    EXPECT_FALSE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(planned)));
    EXPECT_TRUE(logHas("TestKind not started, not advancing."));
}

TEST_F(MissionTest, FinishReportsOnlyWithTextAndAlwaysCounts) {
    struct Case {
        const char* name;
        bool withText, leave;
        bool queued, staysListed;
    } cases[] = {
        {"silent", false, false, false, false},
        {"with text", true, false, true, false},
        {"leave the city", true, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsMenu::clearResults();
        auto q = survivor();
        // The fort is kept from case to case, so the score is compared with its value before this
        // mission. The survivor is new each time and can be checked against a plain 1.
        int before = fort().getScore(Fort::SCORE_MISSIONS_COMPLETED);
        auto m = startMission<TestKind>(field, {q});
        m->withText = c.withText;
        m->leave = c.leave;
        m->finish();
        EXPECT_TRUE(m->finished);
        EXPECT_EQ(q->numMissions, 1);
        EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), before + 1);
        // The leave case has text as well, so its empty queue comes from the early stop and not
        // from a lack of text.
        EXPECT_EQ(ResultsMenu::results().size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(ResultsMenu::results()[0]->title(), "Test Done");
        }
        EXPECT_EQ(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(m)),
                  c.staysListed);
        EXPECT_EQ(m->numQuenlos(), c.staysListed ? 1 : 0);
        if (c.staysListed) {
            // The next day drops it; a cancel in between changes nothing.
            m->cancel();
            EXPECT_EQ(m->numQuenlos(), 1);
            DayManager::advanceDay();
            EXPECT_FALSE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(m)));
        }
    }
}

TEST_F(MissionTest, CancelIsIdempotent) {
    auto a = survivor(), b = survivor();
    auto m = startMission<TestKind>(field, {a});
    m->cancel();
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(a->isIdle());
    // Put back by mistake with a crew: a second cancel releases and removes nothing.
    fort().missions.push_back(m);
    m->addQuenlo(b);
    m->cancel();
    // The finished flag set by the first cancel makes the second return early, so the new crew
    // member stays aboard.
    EXPECT_EQ(m->numQuenlos(), 1);
    EXPECT_TRUE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(m)));
    // Cancelling never counts as completing, unlike finish(), which scores even without a report.
    EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), 0);
}

TEST_F(MissionTest, DangerAndDaysFollowTheCrewOnlyOnTheStartDay) {
    // Each member takes 25 off the danger and one day off the duration: one person gives 35 and 3
    // days, two give 10 and 2 days.
    class Risky : public TestKind {
    public:
        using TestKind::TestKind;
        int dangerRawCalculated() const override { return 60 - 25 * numQuenlos(); }
        int daysRequiredCalculated() const override { return 4 - numQuenlos(); }
    };
    auto a = survivor(), b = survivor();
    auto m = startMission<Risky>(field, {a});
    EXPECT_EQ(m->danger(), 35);
    m->addQuenlo(b);
    EXPECT_EQ(m->danger(), 10);
    m->saveState();  // DONE on the start day
    ++fort().day;
    // Worked out afresh, a crew of one would give danger 35 and 3 days. The saved 10 and 2 must
    // hold, as the start day is over. No day has been advanced, so all 2 are still to go.
    m->removeQuenlo(b);
    EXPECT_EQ(m->danger(), 10);
    EXPECT_EQ(m->daysRequired(), 2);
    EXPECT_EQ(m->daysToGoDisplay(), "2");
    m->replaceQuenlos({});
    // Negative is the number missing to the minimum, here one; positive is the number above the
    // maximum, as with two people and a limit of 1 below.
    EXPECT_EQ(m->numQuenlosOverUnder(), -1);
    m->maxQuenlos = 1;
    m->replaceQuenlos({a, b});
    EXPECT_EQ(m->numQuenlosOverUnder(), 1);

    // A raw danger out of range is clamped.
    class Wild : public TestKind {
    public:
        using TestKind::TestKind;
        // This mission is never started or saved, so danger() works from the raw value at each
        // call and the field can be changed in between.
        int raw = 0;
        int dangerRawCalculated() const override { return raw; }
    } wild(field);
    wild.raw = -20;
    EXPECT_EQ(wild.danger(), 0);
    wild.raw = 140;
    EXPECT_EQ(wild.danger(), 100);

    auto post = startMission<MissionPostGuard>(square(4, 4, MapSquareType::police, true), {b});
    EXPECT_EQ(post->daysToGoDisplay(), "99");
    EXPECT_EQ(post->dangerSaved, -1);
}

TEST_F(MissionTest, LoadTakesTheSavedValuesAndEmptiesTheCrew) {
    auto m = std::make_shared<TestKind>(field);
    m->addQuenlo(survivor());
    // The order is id, days elapsed, start day, days required, danger. All five values differ, so
    // a mixed-up pair would show. The member added before is there to prove that load empties the
    // crew.
    m->load(7, 2, 3, 5, 40);
    EXPECT_EQ(m->missionId, 7);
    EXPECT_EQ(m->daysElapsed, 2);
    EXPECT_EQ(m->startDay, 3);
    EXPECT_EQ(m->daysRequired(), 5);
    EXPECT_EQ(m->dangerSaved, 40);
    EXPECT_EQ(m->numQuenlos(), 0);
    EXPECT_EQ(
        m->toString(),
        "Mission [TestKind 7 with 0 quenlos on square field 5,6,startDay3,daysElapsed2,finished=false]");
}

TEST_F(MissionTest, ARecoveryNeverLowersASquaresSafety) {
    struct Case {
        // Starting a recovery makes its square safe until at least day 1: 0 rises to 1 and 10
        // stays. A permanently safe square must keep its special day, or it would lose that
        // status.
        int safeUntil, expected;
    } cases[] = {{0, 1}, {10, 10}, {MapSquare::PERMASAFE_DAY, MapSquare::PERMASAFE_DAY}};
    int x = 6;
    for (auto& c : cases) {
        auto hospital = square(x++, 5, MapSquareType::hospital, true);
        hospital->safeUntilDay = c.safeUntil;
        auto recovery = startMission<MissionRecovery>(hospital, {survivor()});
        EXPECT_EQ(hospital->safeUntilDay, c.expected) << c.safeUntil;
        // Cancelled after the check, so the value seen is that of a running recovery.
        recovery->cancel();
    }
}

}  // namespace
