// Standing posts (guard, farm, lead) and the recovery an injured survivor
// lies in, driven night by night as the day cycle drives them.

#include <gtest/gtest.h>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/mission/MissionPostFarm.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionPostLead.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;

// The missions under test are stepped one at a time through night(), so a test sees the effect of
// a single post without the rest of the day cycle.
class PostsTest : public fortfixture::FortTest {
protected:
    // The base fixture has to run first, since fort() is used right after it. Morale starts at 50
    // so that a rise shows and the upper limit of 100 is far away.
    void SetUp() override {
        FortTest::SetUp();
        fort().day = 20;
        fort().setMorale(50);
    }
    // The night's step for one mission, as the day cycle runs it.
    void night(const MissionPtr& m) {
        // The day moves before the mission advances. A mission advanced on the day it was made may
        // not count that night, as the recovery test shows, so the order decides how many nights
        // are counted.
        ++fort().day;
        m->advance();
    }
    // Looks in the fort's own list, which is where a mission has to disappear from once it ends.
    bool listed(const MissionPtr& m) const { return Utils::vectorContains(Context::fort->missions, m); }
};

// One row of expected texts and limits for a kind of post. The make function takes the square
// because a post is built on one, and the square is made anew for each row.
struct PostKind {
    const char* label;
    std::function<MissionPtr(const MapSquarePtr&)> make;
    MapSquareTypePtr on;
    std::string title, action, tooltip, skill, icon;
    int maxCrew;
};

TEST_F(PostsTest, EveryPostKindShowsNinetyNineDaysAndFreezesNothing) {
    const PostKind kinds[] = {
        {"guard", [](auto& sq) { return std::make_shared<MissionPostGuard>(sq); }, MapSquareType::police,
         "Guard Duty", "guarding the fort", "Assign people to guard the fort from zombies and other attacks.",
         Quenlo::SKILL_SOLDIERING, Mission::ICON_KILL, 0},
        {"farm", [](auto& sq) { return std::make_shared<MissionPostFarm>(sq); }, MapSquareType::farm,
         "Tend Crops", "tending crops", "Assign one farmer fulltime to increase food by +1.",
         Quenlo::SKILL_SCAVENGING, Mission::ICON_SCAVENGE, 1},
        {"church", [](auto& sq) { return std::make_shared<MissionPostLead>(sq); }, MapSquareType::church,
         "Preach", "preaching", "Assign someone to work here, increasing happiness over time.",
         Quenlo::SKILL_LEADING, Mission::ICON_RECRUIT, 1},
        {"bar", [](auto& sq) { return std::make_shared<MissionPostLead>(sq); }, MapSquareType::bar, "Bartend",
         "bartending", "Assign someone to work here, increasing happiness over time.", Quenlo::SKILL_LEADING,
         Mission::ICON_RECRUIT, 1},
    };
    for (auto& k : kinds) {
        SCOPED_TRACE(k.label);
        // A new game for each row lets every kind use the square at 3, 3 and starts the fort's
        // mission list afresh.
        newGame("Kind of Tough");
        fort().day = 20;
        auto sq = square(3, 3, k.on, true);
        auto a = survivor(), b = survivor();
        auto post = k.make(sq);
        EXPECT_EQ(post->buttonTitle, k.title);
        EXPECT_EQ(post->actionText, k.action);
        EXPECT_EQ(post->buttonTooltip, k.tooltip);
        EXPECT_EQ(post->bestQuenloSkills, std::vector<std::string>{k.skill});
        EXPECT_EQ(post->icon, k.icon);
        EXPECT_EQ(post->maxQuenlos, k.maxCrew);
        EXPECT_EQ(post->missionResultTitle, "Post Mission Complete");
        EXPECT_FALSE(post->isFinishable);
        // With nobody assigned there is no length to show, and -1 stands for that. The first
        // survivor turns it into 99.
        EXPECT_EQ(post->daysRequiredCalculated(), -1);

        post->addQuenlo(a);
        post->addQuenlo(b);  // over a one-survivor limit: planning refuses, the days do not change
        EXPECT_EQ(post->daysRequiredCalculated(), 99);
        post->removeQuenlo(b);
        fort().missions.push_back(post);
        post->start();
        // Starting a post leaves the saved days and danger at -1, whereas a started recovery
        // stores 2 or 3 days. The display still shows 99, so it does not depend on a saved number.
        EXPECT_EQ(post->daysRequiredSaved, -1);
        EXPECT_EQ(post->dangerSaved, -1);
        EXPECT_EQ(post->daysToGoDisplay(), "99");
        // The check is made a day after the start, because a post has to stay editable while it is
        // running.
        ++fort().day;
        EXPECT_TRUE(post->isEditable());
    }
}

// The loop runs 120 nights, more than the 99 days a post displays, so a post that really counted
// down would have finished within it.
TEST_F(PostsTest, AGuardPostNeverCountsADayNorFinishes) {
    auto sq = square(3, 3, MapSquareType::police, true);
    auto guard = startMission<MissionPostGuard>(sq, {survivor({{Quenlo::SKILL_SOLDIERING, 30}})});
    uint64_t draws = drawsOf([&] {
        for (int i = 0; i < 120; ++i)
            night(guard);
    });
    // A guard's night takes nothing from the random sequence, so adding a guard does not shift the
    // draws of whatever runs after him.
    EXPECT_EQ(draws, 0u);
    EXPECT_EQ(guard->daysElapsed, 0);
    EXPECT_FALSE(guard->finished);
    EXPECT_TRUE(listed(guard));
    EXPECT_TRUE(ResultsMenu::results().empty());

    clearLog();
    // Called directly, since the nights above do not bring a guard post to its end.
    guard->subclassFinish();
    EXPECT_TRUE(logHas("Finished post mission."));
}

TEST_F(PostsTest, APostCancelledEarlierInTheNightDoesNothingMore) {
    // The night walks a copy of the fort's list, so a post whose crew died
    // an hour ago is still offered its step.
    auto farm = startMission<MissionPostFarm>(square(3, 3, MapSquareType::farm, true), {survivor()});
    auto lead = startMission<MissionPostLead>(square(4, 4, MapSquareType::church, true), {survivor()});
    // Both posts are cancelled before winter is switched on. A running farm would then queue its
    // cancellation report and a running church post would make one draw, so no report and no draws
    // show that both steps were skipped.
    farm->cancel();
    lead->cancel();
    MapSquareGraphics::isWinter = true;
    int morale = fort().morale();
    EXPECT_EQ(drawsOf([&] {
                  night(farm);
                  // The church post advances without a further day, so both steps fall in the same
                  // night.
                  lead->advance();
              }),
              0u);
    EXPECT_TRUE(ResultsMenu::results().empty());
    EXPECT_EQ(fort().morale(), morale);
}

// The post is in the fort's list with a survivor aboard, but start() is not called. Its first
// night removes it and frees the survivor, so a plan left unstarted does not hold anybody.
TEST_F(PostsTest, APostNeverStartedLeavesTheFortAtNight) {
    auto guard = std::make_shared<MissionPostGuard>(square(3, 3, MapSquareType::police, true));
    auto q = survivor();
    guard->addQuenlo(q);
    fort().missions.push_back(guard);
    night(guard);
    EXPECT_FALSE(listed(guard));
    EXPECT_TRUE(q->isIdle());
}

TEST_F(PostsTest, FarmBonusFollowsPesticides) {
    auto sq = square(3, 3, MapSquareType::farmTall, true);
    EXPECT_EQ(MissionPostFarm(sq).bonusFood(), 1);
    fort().techProgress[MissionTech::TECH_FOOD_PESTICIDES] = 100;
    // A second post is built after the tech reaches 100, and both its bonus and the number in its
    // tooltip come out as 2 instead of 1.
    MissionPostFarm farm(sq);
    EXPECT_EQ(farm.bonusFood(), 2);
    EXPECT_EQ(farm.buttonTooltip, "Assign one farmer fulltime to increase food by +2.");
}

TEST_F(PostsTest, FarmingIsRefusedInWinterAfterTheCommonChecks) {
    auto sq = square(3, 3, MapSquareType::farm, true);
    survivor();
    MissionPostFarm farm(sq);
    EXPECT_TRUE(farm.canExecute());
    MapSquareGraphics::isWinter = true;
    EXPECT_FALSE(farm.canExecute());
    EXPECT_EQ(farm.executeDeniedReason, "Can't farm in the winter.");
    // Winter is still on here. The reason changes to the riot, which shows that the common checks
    // are answered before the farm's own.
    fort().rioting = true;
    EXPECT_FALSE(farm.canExecute());
    EXPECT_EQ(farm.executeDeniedReason, "People are rioting!");
}

TEST_F(PostsTest, AFarmerTrainsEachNightAndWinterEndsThePostWithAReport) {
    auto sq = square(3, 3, MapSquareType::farm, true);
    // The farmer is a woman with a three-word name, so the report can be checked for both the full
    // name and the right pronoun.
    auto farmer = survivor({}, false, "Jo Ann Reed");
    survivor();
    auto farm = startMission<MissionPostFarm>(sq, {farmer});

    night(farm);
    EXPECT_EQ(farmer->getSkillRaw(Quenlo::SKILL_SCAVENGING), 1);
    EXPECT_TRUE(listed(farm));
    EXPECT_TRUE(ResultsMenu::results().empty());

    // The night that ends the post still trains the farmer: scavenging goes from 1 to 2 before he
    // is released. Training therefore has to come ahead of the winter check.
    MapSquareGraphics::isWinter = true;
    night(farm);
    EXPECT_EQ(farmer->getSkillRaw(Quenlo::SKILL_SCAVENGING), 2);
    ASSERT_EQ(ResultsMenu::results().size(), 1u);
    auto& report = ResultsMenu::results().front();
    EXPECT_EQ(report->type, Result::TYPE_MISSION);
    EXPECT_EQ(report->title(), "Farming Cancelled");
    EXPECT_EQ(report->square(), sq);
    EXPECT_EQ(report->mentionedQuenlo(), farmer);
    // The count is asserted because index 1 is read further down.
    ASSERT_EQ(report->possibleText.size(), 2u);
    for (auto& t : report->possibleText) {
        EXPECT_NE(t.find("Jo Ann Reed"), std::string::npos) << t;
        // A leftover bracket would mean that a placeholder in the text was not filled in.
        EXPECT_EQ(t.find('['), std::string::npos) << t;
    }
    EXPECT_NE(report->possibleText[1].find("She"), std::string::npos);
    EXPECT_TRUE(farm->finished);
    EXPECT_FALSE(listed(farm));
    EXPECT_TRUE(farmer->isIdle());
    // A farm ended by winter does not count as a completed mission, unlike a recovery that runs
    // its course.
    EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), 0);
}

// Training comes before the chance is worked out, so the limits sit one below the round numbers. A
// survivor with 8 trains to 9 and keeps 4 days per morale, while one with 9 reaches 10 and gets 3.
// In the same way 29 becomes 30 for 2 days, and 59 becomes 60 for 1.
TEST_F(PostsTest, LeadPostMoraleChanceFollowsTheCrewsLeadingAfterTraining) {
    struct Case {
        int leading, daysPerMorale;
    };
    for (auto [leading, daysPerMorale] : {Case{0, 4}, Case{8, 4}, Case{9, 3}, Case{28, 3}, Case{29, 2},
                                          Case{58, 2}, Case{59, 1}, Case{80, 1}}) {
        SCOPED_TRACE(leading);
        newGame("Kind of Tough");
        fort().day = 20;
        fort().setMorale(50);
        auto q = survivor({{Quenlo::SKILL_LEADING, leading}});
        auto lead = startMission<MissionPostLead>(square(3, 3, MapSquareType::church, true), {q});
        // The first value is what the night's single draw is compared with. At leading 9 the
        // chance is one in three, so a draw of 0.2 would lift morale to 51 and 0.5 would leave it
        // at 50.
        auto r = drawsAt(77, 1);
        EXPECT_EQ(drawsOf([&] { night(lead); }), 1u);
        EXPECT_EQ(q->getSkillValue(Quenlo::SKILL_LEADING), leading + 1);
        EXPECT_EQ(lead->daysPerMorale(), daysPerMorale);
        // Dividing 1.0 keeps the fraction. Whole-number division would give 0 for 2, 3 and 4 days,
        // and morale would then be expected to stay put.
        EXPECT_EQ(fort().morale(), r[0] < 1.0 / daysPerMorale ? 51 : 50);
        EXPECT_TRUE(ResultsMenu::results().empty());
        // The gained-morale score stays at 0 even on a night when the post raises morale.
        EXPECT_EQ(fort().getScore(Fort::SCORE_MORALE_GAINED), 0);
    }
}

// The first night trains 59 to 60, which gives one day per morale at once. Morale goes 98, 99, 100
// and then stays at 100 for the last two nights, and the post keeps running at the limit.
TEST_F(PostsTest, APreacherAtSixtyRaisesMoraleEveryNightUpToAHundred) {
    auto q = survivor({{Quenlo::SKILL_LEADING, 59}});
    auto lead = startMission<MissionPostLead>(square(3, 3, MapSquareType::church, true), {q});
    fort().setMorale(98);
    for (int i = 0; i < 4; ++i)
        night(lead);
    EXPECT_EQ(fort().morale(), 100);
    EXPECT_FALSE(lead->finished);
}

TEST_F(PostsTest, LeadPostsShowOnlyWithTheMoraleDisplay) {
    Player::setTutorial(true);
    auto sq = square(3, 3, MapSquareType::bar, true);
    MissionPostLead lead(sq);
    fort().day = 5;
    EXPECT_FALSE(lead.canShow());
    fort().day = 10;
    // With the tutorial on, day 5 is too early and day 10 is late enough.
    EXPECT_TRUE(lead.canShow());
    // The day stays at 10, so the square alone hides the post this time.
    sq->safeUntilDay = MapSquare::PERMASAFE_DAY;
    EXPECT_FALSE(lead.canShow());
}

// ---- recovery -------------------------------------------------------------------------------------------

class RecoveryTest : public PostsTest {
protected:
    // Injured tonight, as the night attack or a fight would.
    std::shared_ptr<MissionRecovery> injure(const QuenloPtr& q) {
        // EXPECT_TRUE lets the function go on after a failure, and the cast gives null if the
        // survivor's mission is something other than a recovery. Callers therefore assert the
        // result before using it.
        EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(q, 50, nullptr, true));
        return std::dynamic_pointer_cast<MissionRecovery>(q->mission());
    }
};

TEST_F(RecoveryTest, HealsAfterThreeNightsOrTwoAtAHospitalWithoutAPage) {
    for (bool hospital : {false, true}) {
        SCOPED_TRACE(hospital);
        newGame("Kind of Tough");
        fort().day = 20;
        square(2, 2, MapSquareType::park, true);
        auto hosp = hospital ? square(5, 5, MapSquareType::hospital, true) : nullptr;
        auto q = survivor();
        survivor();
        auto recovery = injure(q);
        ASSERT_TRUE(recovery);
        // Without a hospital hosp is null, so the comparison also demands that the recovery has
        // found some other square.
        EXPECT_EQ(recovery->square == hosp, hospital);
        EXPECT_EQ(recovery->buttonTooltip, "Test Survivor needs time to rest and heal.");
        EXPECT_EQ(recovery->daysRequiredSaved, hospital ? 2 : 3);
        EXPECT_FALSE(recovery->isEditable());
        EXPECT_FALSE(recovery->isCancellable);
        EXPECT_TRUE(q->isInjured());

        recovery->advance();  // made during tonight's processing: not counted
        EXPECT_EQ(recovery->daysElapsed, 0);
        int nights = 0;
        // The limit of 5 keeps a recovery that fails to finish from looping forever, and the count
        // below then reports it. Made on day 20, a normal recovery counts days 21, 22 and 23, and
        // one at a hospital ends on day 22.
        while (!recovery->finished && nights < 5) {
            night(recovery);
            ++nights;
        }
        EXPECT_EQ(nights, hospital ? 2 : 3);
        EXPECT_TRUE(q->isIdle());
        EXPECT_FALSE(q->isInjured());
        // Healing counts as a completed mission for both the survivor and the fort, though it
        // queues no result page.
        EXPECT_EQ(q->numMissions, 1);
        EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), 1);
        EXPECT_TRUE(ResultsMenu::results().empty());
        EXPECT_FALSE(listed(recovery));
    }
}

// The fort is on day 20. A square safe until day 0 is raised to 20, one safe until 25 keeps its
// later day, and a permanently safe one keeps its special value.
TEST_F(RecoveryTest, StartingNeverLowersTheSquaresSafety) {
    struct Case {
        int before, after;
    };
    for (auto [before, after] :
         {Case{0, 20}, Case{25, 25}, Case{MapSquare::PERMASAFE_DAY, MapSquare::PERMASAFE_DAY}}) {
        SCOPED_TRACE(before);
        newGame("Kind of Tough");
        fort().day = 20;
        auto sq = square(3, 3, MapSquareType::park, true);
        sq->safeUntilDay = before;
        auto q = survivor();
        survivor();
        auto recovery = injure(q);
        ASSERT_TRUE(recovery);
        EXPECT_EQ(recovery->square, sq);
        EXPECT_EQ(sq->safeUntilDay, after);
        // Replacing the permanent value with an ordinary day would make the square lose its
        // lasting safety, so this is checked apart from the number.
        EXPECT_EQ(sq->isPermasafe(), before == MapSquare::PERMASAFE_DAY);
    }
}

// The recovery is neither started nor listed, so this is the calculated length and not the saved
// one. With nobody aboard it is -1, and the first survivor makes it the hospital's 2 days.
TEST_F(RecoveryTest, DaysNeedASurvivor) {
    MissionRecovery recovery(square(3, 3, MapSquareType::hospital, true));
    EXPECT_EQ(recovery.daysRequiredCalculated(), -1);
    EXPECT_EQ(recovery.buttonTooltip, "Rest and heal after an injury.");
    recovery.addQuenlo(survivor());
    EXPECT_EQ(recovery.daysRequiredCalculated(), 2);
}

// Here the whole day cycle runs instead of one mission's step. A start day of 251 plus 21 gives
// 272, and the fixture leaves the fort on day 20, so a single advance reaches it.
TEST_F(PostsTest, TheFirstEndOfDayOfWinterEndsARunningFarm) {
    // Day 21 falls on 1 December: the season turns before the missions advance.
    fort().startDay = 272 - 21;
    square(2, 2, MapSquareType::park, true);
    auto sq = square(3, 3, MapSquareType::farm, true);
    auto farmer = survivor();
    survivor();
    fort().setNumFood(100);
    auto farm = startMission<MissionPostFarm>(sq, {farmer});
    DayManager::advanceDay();
    ASSERT_TRUE(Fort::isWinter);
    // One point shows that the farm had exactly one training night, the same night that ended it.
    EXPECT_EQ(farmer->getSkillRaw(Quenlo::SKILL_SCAVENGING), 1);
    EXPECT_TRUE(farm->finished);
    EXPECT_TRUE(farmer->isIdle());
    int cancelled = 0;
    // A whole day may queue other reports too, so only those with this title are counted.
    for (auto& r : ResultsMenu::results())
        if (r->title() == "Farming Cancelled") ++cancelled;
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
