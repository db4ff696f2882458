// The driver's commands for missions, the day and its reports, and the
// driver's own start, size and difficulty-table commands.

#include <gtest/gtest.h>

#include <sstream>

#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquare.h"
#include "platform/services/device.h"
#include "test_driver_fixture.h"
#include "testkit/driver.h"
#include "testkit/replay.h"

namespace {

using namespace haldrune;

// Runs command lines through the driver and compares the printed answers with the state they leave
// in the game. The mission tests start from the same seeded small game, so squares, survivor ids
// and offered missions can be written as literals. Their checks read the fort, the result pages or
// a digest of the whole game, because a correct message alone would not show that the game
// followed. The last two tests build their own harness and driver, since they issue their first
// command before a game exists.
class DriverMissions : public driverfixture::DriverTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without its
    // game.
    void SetUp() override { ASSERT_TRUE(run("newgame seed=8 size=small").ok); }
};

TEST_F(DriverMissions, UnknownNamesFailClearlyAndChangeNothing) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"missions 42,42", "error: no square 42,42"},
        {"missions 7,7", "error: the square 7,7 is under the fog"},
        {"missions 0,0", "error: the square 0,0 is forest"},
        {"mission 5,6 MissionAwayScout 99", "error: no survivor with id 99"},
        {"mission 5,6 MissionNope 2", "error: unknown mission kind MissionNope"},
        {"mission 5,6 MissionAwayScout 2 2", "error: survivor 2 is named twice"},
        {"mission 5,6 MissionBuildFarm 2", "error: the square 5,6 does not offer MissionBuildFarm"},
        {"mission-start 5,6", "error: no mission is planned on 5,6"},
        {"mission-cancel 5,6", "error: no mission on 5,6"},
        {"answer yes", "error: no question waits"},
        {"tower-target 5,5 5,6", "error: no tower action waits for its target on 5,5"},
        {"play", "error: play takes a number of days or end"},
        {"play 0", "error: play takes a number of days or end"},
        {"play 3 seed=x", "error: play takes a number of days or end"},
        {"play 3 fast", "error: play takes a number of days or end"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Taken anew for each case, so a change is blamed on the line that made it and not on a
        // later one.
        std::string before = testkit::digestLine(testkit::gameDigest());
        auto a = run(c.line);
        EXPECT_FALSE(a.ok);
        // rfind from position 0 can match only at index 0, which makes this a starts-with test;
        // the answer may go on after the message.
        EXPECT_EQ(a.text.rfind(c.message, 0), 0u) << a.text;
        EXPECT_EQ(testkit::digestLine(testkit::gameDigest()), before);
    }
}

TEST_F(DriverMissions, PlanStartCancelAndEndTheDay) {
    auto listed = run("missions 5,6");
    ASSERT_TRUE(listed.ok);
    EXPECT_NE(listed.text.find("1. MissionAwayScout"), std::string::npos) << listed.text;
    EXPECT_NE(listed.text.find("5. MissionAwayFortify"), std::string::npos) << listed.text;
    // Hunting is offered on fields and parks only.
    EXPECT_EQ(listed.text.find("MissionAwayHunt"), std::string::npos) << listed.text;

    // Rioting greys every button with its reason.
    Context::fort->rioting = true;
    auto greyed = run("missions 5,6");
    EXPECT_NE(greyed.text.find("greyed \"People are rioting!\""), std::string::npos) << greyed.text;
    // Rioting has to refuse the command as well as grey the list. The flag is cleared right after,
    // because the plan below needs its mission to be offered.
    EXPECT_FALSE(run("mission 5,6 MissionAwayScavenge 3").ok);
    Context::fort->rioting = false;

    // A plan already binds its crew: survivor 3 is refused for 5,3 although the state still says
    // "started": false.
    ASSERT_TRUE(run("mission-plan 5,6 MissionAwayScavenge 3 4").ok);
    EXPECT_FALSE(run("mission 5,3 MissionAwayClear 3").ok);  // busy on the plan
    auto state = run("state").text;
    EXPECT_NE(
        state.find(
            "\"kind\": \"MissionAwayScavenge\", \"square\": \"5,6\", \"crew\": [3, 4], \"started\": false"),
        std::string::npos)
        << state;
    auto started = run("mission-start 5,6");
    ASSERT_TRUE(started.ok) << started.text;
    // The first start used up the plan, so a second one on the same square finds nothing to start.
    EXPECT_FALSE(run("mission-start 5,6").ok);

    // Survivor 2 is on no crew, unlike 3 and 4, so this mission is accepted while the one on 5,6
    // is under way.
    ASSERT_TRUE(run("mission 5,3 MissionAwayClear 2").ok);
    auto cancelled = run("mission-cancel 5,3");
    EXPECT_EQ(cancelled.text, "cancelled MissionAwayClear on 5,3\n");

    auto day = run("end-day");
    ASSERT_TRUE(day.ok) << day.text;
    EXPECT_EQ(day.text.rfind("day 2: ", 0), 0u) << day.text;
    // The mission on 5,3 went with the cancel and the one on 5,6 with the end of the day.
    EXPECT_EQ(Context::fort->missions.size(), 0u);
    auto reports = run("reports");
    EXPECT_EQ(reports.text.front(), '[');
}

TEST_F(DriverMissions, QuestionsAreAnsweredAsTheirPagesDoAndHoldTheDay) {
    // Builds a new question on each call, because answering one uses it up. Yes returns a
    // follow-up page and No returns null, which gives both outcomes of the answer command.
    auto question = [] {
        return std::make_shared<ResultWithOptions>(
            "Stranger", "Let the stranger in?", nullptr, nullptr, "Yes",
            [] {
                return std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, "Welcome", nullptr,
                                                "The stranger came in.");
            },
            "No", [] { return nullptr; });
    };
    ResultsMenu::addResult(question());
    auto held = run("end-day");
    EXPECT_FALSE(held.ok);
    EXPECT_NE(held.text.find("a question waits on page 1"), std::string::npos) << held.text;
    // The refused end-day must not have moved the day; the successful one at the end of this test
    // then reaches day 2.
    EXPECT_EQ(Context::fort->day, 1);

    auto pages = run("reports").text;
    EXPECT_NE(pages.find("\"question\": [\"Yes\", \"No\"]"), std::string::npos) << pages;
    auto yes = run("answer yes 1");
    ASSERT_TRUE(yes.ok) << yes.text;
    EXPECT_NE(yes.text.find("The stranger came in."), std::string::npos);
    EXPECT_EQ(ResultsMenu::results().front()->title(), "Welcome");

    // A question takes one answer: one that gives no page leaves it answered.
    ResultsMenu::addResult(question());
    EXPECT_FALSE(run("answer no").ok);
    EXPECT_FALSE(run("answer yes").ok);  // no question waits

    // With auto-answer the next question is answered before the day ends.
    ResultsMenu::addResult(question());
    ASSERT_TRUE(run("auto-answer yes").ok);
    EXPECT_TRUE(run("end-day").ok);
    EXPECT_EQ(Context::fort->day, 2);
}

TEST(DriverCommands, SizeSetsTheDeviceScreenAndASecondStartLeavesOneRoot) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("size 1280 800", out));
    EXPECT_EQ(platform::Device::screenWidth(), 1280);
    EXPECT_EQ(platform::Device::screenHeight(), 800);
    EXPECT_EQ(harness.stage().stageWidth(), 1280);

    ASSERT_TRUE(driver.runLine("newgame seed=3 size=small", out)) << out.str();
    ASSERT_TRUE(driver.runLine("start", out));
    harness.step(5);
    int roots = 0;
    // Each match adds 1, so a root left behind by the first run would make the count 2.
    for (auto& child : harness.stage().children())
        roots += child->name() == "haldruneBase";
    EXPECT_EQ(roots, 1);
    EXPECT_FALSE(Context::fort);
    // The new run reaches a new game again.
    EXPECT_TRUE(driver.runLine("newgame seed=3 size=small", out)) << out.str();
}

TEST(DriverCommands, DifficultyTableTakesTheDifficultyQuoted) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    std::ostringstream out;
    // The quotes keep the three words together as one argument; without them "of" would stand
    // where the size "huge" belongs.
    ASSERT_TRUE(driver.runLine("difficulty-table \"Kind of Tough\" huge", out)) << out.str();
    EXPECT_NE(out.str().find("\"difficulty\": \"Kind of Tough\""), std::string::npos);
}

}  // namespace
