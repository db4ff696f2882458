// The story base (its phase rule and flag helpers), the daily story runner
// and the driver's story commands.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotManager.h"
#include "test_story_fixture.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;

// A story whose phases and answers the test sets.
class FakeStory : public Plot {
public:
    explicit FakeStory(std::string name) : name(std::move(name)) {}
    std::string name;
    // As they stand, these put a story without stamped keys in its points phase.
    bool started = true, finished = false;
    std::vector<std::string> keys;
    // An empty function makes that phase silent: it returns no report.
    std::function<ResultPtr()> start, middle, end;
    // When set, stands in for the whole daily step, as a story that
    // overrides doPlot does (its failures reach the runner).
    std::function<ResultPtr()> whole;
    // Not owned, and may be null. Several stories can share one list, which then shows the order
    // in which they were asked.
    std::vector<std::string>* calls = nullptr;

    // With whole set the phase rule is bypassed, so nothing is written to calls.
    ResultPtr doPlot() override { return whole ? whole() : Plot::doPlot(); }
    std::string plotName() const override { return name; }

    using Plot::hasPlot;
    using Plot::minDaysSincePlot;
    using Plot::plotMoreRecent;
    using Plot::plotTooRecent;
    using Plot::runRandomPlot;

protected:
    ResultPtr doPlotStart() override { return run("start", start); }
    ResultPtr doPlotPoints() override { return run("points", middle); }
    ResultPtr doPlotEnd() override { return run("end", end); }
    std::vector<std::string> plotPointsList() const override { return keys; }
    bool plotFinished() const override { return finished; }
    bool pointsStarted() const override { return started; }

private:
    // Notes the call before making it, so a phase that throws still leaves its entry.
    ResultPtr run(const std::string& phase, const std::function<ResultPtr()>& f) const {
        if (calls) calls->push_back(name + ":" + phase);
        return f ? f() : nullptr;
    }
};

ResultPtr titled(const std::string& title) {
    return std::make_shared<Result>(Result::TYPE_EVENT, title, nullptr, "Something happened.");
}

// Declared to return a report only so that it fits the same slots as the other answers; it throws
// on each call.
ResultPtr failing() {
    throw std::runtime_error("broken story");
}

class StoryFramework : public StoryTest {};

// On day 130 the flags a and b are 10 days old, c is 5 and old is 120. The minimum includes its
// limit, so 10 days satisfy 10, while "too recent" leaves it out, so 5 days are too recent for 6
// but not for 5.
TEST_F(StoryFramework, FlagHelpersReadStampsAsDaysSince) {
    setDay(130);
    stamp("a", 120);
    stamp("b", 120);
    stamp("c", 125);
    stamp("old", 10);  // 120 days ago
    using S = FakeStory;
    // The helpers run while this table is being built, so the day and the stamps must be set above
    // it.
    struct Case {
        const char* name;
        bool got, want;
    } cases[] = {
        {"same day is not more recent (a, b)", S::plotMoreRecent("a", "b"), false},
        {"same day is not more recent (b, a)", S::plotMoreRecent("b", "a"), false},
        {"later stamp is more recent", S::plotMoreRecent("c", "a"), true},
        {"earlier stamp is not", S::plotMoreRecent("a", "c"), false},
        {"set beats unset", S::plotMoreRecent("a", "unset"), true},
        {"unset is never more recent", S::plotMoreRecent("unset", "a"), false},
        {"10 days since, 10 asked", S::minDaysSincePlot("a", 10), true},
        {"10 days since, 11 asked", S::minDaysSincePlot("a", 11), false},
        {"unset flag has no days since", S::minDaysSincePlot("unset", 0), false},
        {"too recent within n days", S::plotTooRecent("c", 6), true},
        {"not too recent after n days", S::plotTooRecent("c", 5), false},
        {"unset flag is never too recent", S::plotTooRecent("unset", 1000), false},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;

    // 99 is both the answer when no listed flag is set and the most that is returned, as the flag
    // of 120 days shows. Otherwise the newest flag decides: of 120, 10 and 5 days the answer is 5,
    // and unset ones are passed over.
    EXPECT_EQ(Plot::timeSinceLastPlot({}), 99);
    EXPECT_EQ(Plot::timeSinceLastPlot({"unset", "other"}), 99);
    EXPECT_EQ(Plot::timeSinceLastPlot({"old"}), 99);
    EXPECT_EQ(Plot::timeSinceLastPlot({"old", "a", "c", "unset"}), 5);
}

// Finished is decided before anything else, then whether the story has started, and only then the
// points, with five as the step from "points" to "end". The first two rows have six points each
// and still do not reach the end.
TEST_F(StoryFramework, ThePhaseRuleFollowsStartPointsAndEnd) {
    const std::vector<std::string> keys = {"k1", "k2", "k3", "k4", "k5", "k6"};
    struct Case {
        const char* name;
        bool started, finished;
        int points;
        std::vector<std::string> calls;
        const char* phase;
    } cases[] = {
        {"finished runs nothing", true, true, 6, {}, "finished"},
        {"not started: start only, points unread", false, false, 6, {"S:start"}, "start"},
        {"four points", true, false, 4, {"S:points"}, "points"},
        {"five points: the end", true, false, 5, {"S:end"}, "end"},
        {"six points: still the end", true, false, 6, {"S:end"}, "end"},
    };
    setDay(20);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fort, so stamps left from a row with more points would raise the
        // count of the next.
        Context::fort->plotEventDays.clear();
        FakeStory s("S");
        std::vector<std::string> calls;
        s.calls = &calls;
        s.started = c.started;
        s.finished = c.finished;
        s.keys = keys;
        stampAll({keys.begin(), keys.begin() + c.points}, 3);
        EXPECT_EQ(s.doPlot(), nullptr);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(s.phase(), c.phase);
        // The count is taken from the stamps alone and is right even for a story that is finished
        // or has not started.
        EXPECT_EQ(s.pointsNow(), c.points);
    }
}

// One story goes through its three phases with each of them throwing. Start and points turn the
// failure into a log line and no report, while the end lets it through to the caller.
TEST_F(StoryFramework, StartAndPointsFailuresAreLoggedTheEndPhaseIsNot) {
    setDay(20);
    FakeStory s("Broken");
    s.keys = {"k1", "k2", "k3", "k4", "k5"};
    s.start = s.middle = s.end = failing;

    s.started = false;
    clearLog();
    EXPECT_EQ(s.doPlot(), nullptr);
    EXPECT_TRUE(logHas("Plot start err in Broken")) << Config::debugTextString;

    // No key is stamped yet, so a started story is in its points phase; the five stamps below move
    // it to the end.
    s.started = true;
    clearLog();
    EXPECT_EQ(s.doPlot(), nullptr);
    EXPECT_TRUE(logHas("Plot points err in Broken")) << Config::debugTextString;

    stampAll(s.keys, 5);
    EXPECT_THROW(s.doPlot(), std::runtime_error);
}

// Real stories supply the names and their order, and silent fakes take their places, so the walk
// can be watched without any story acting.
TEST_F(StoryFramework, TheRunnerShufflesItsOwnListOrder) {
    std::vector<std::string> names;
    for (auto& story : PlotManager::plotList())
        names.push_back(story->plotName());
    EXPECT_EQ(names, (std::vector<std::string>{"Embrace", "Cure", "Gangs", "Airport", "Merchant",
                                               "Constitution", "Selfish", "Other", "Cannibalism"}));
    EXPECT_EQ(
        PlotManager::WIN_PLOTS,
        (std::vector<std::string>{"winConstitution", "scientistWinCureResearched",
                                  "airportWinFixedHelicopter", "embraceWinEmbrace", "gangsWinDefeatedGang",
                                  "selfishWin", "canibalWin", "canibalSpringWin"}));

    // The walk takes stories from the end of the shuffled list: with every
    // story silent, each is tried once, in the order the shuffle left them
    // read backwards.
    setDay(10);
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Plot>> fakes;
    for (auto& name : names) {
        auto f = std::make_shared<FakeStory>(name);
        f->calls = &calls;
        fakes.push_back(f);
    }
    // The expected order is worked out by shuffling a copy from the same random position the
    // runner will start at. If the shuffle leaves A, B, C, the calls must come as C, B, A.
    auto shuffled = fakes;
    DayManager::setRandomPointer();
    uint64_t draws = drawsOf([&] { Utils::randomizeVector(shuffled); });
    std::vector<std::string> expected;
    for (auto it = shuffled.rbegin(); it != shuffled.rend(); ++it)
        expected.push_back((*it)->plotName() + ":points");
    DayManager::setRandomPointer();
    // An equal number of draws shows that the runner draws for the shuffle and for nothing else. A
    // further draw would shift each later random result of the day.
    EXPECT_EQ(drawsOf([&] { PlotManager::managePlots(fakes); }), draws);
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(queued().empty());
}

// The story in each row has news to give, so an empty queue means that the runner did not ask it.
// Days 5 and 6 stand on either side of the first story day.
TEST_F(StoryFramework, TheRunnerWaitsForDaySixAndAStandingFort) {
    struct Case {
        const char* name;
        int day;
        std::function<void()> arrange;
        bool runs;
    } cases[] = {
        {"day 5", 5, [] {}, false},
        {"day 6", 6, [] {}, true},
        {"daily events disabled", 6, [] { Config::DISABLE_DAILY_EVENTS = true; }, false},
        {"lost: one able survivor", 6,
         [this] {
             // living() returns a copy, so the kills cannot disturb this loop. Five of the six die
             // and one is left, which counts as a lost fort.
             auto people = living();
             for (size_t i = 1; i < people.size(); ++i)
                 roster().killQuenlo(people[i], "test");
         },
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new city for each row, since one of them kills nearly everyone.
        startCity();
        setDay(c.day);
        c.arrange();
        auto story = std::make_shared<FakeStory>("S");
        story->whole = [] { return titled("News"); };
        PlotManager::managePlots({story});
        EXPECT_EQ(queued().size(), c.runs ? 1u : 0u);
        // The queue and the setting are global and would carry over into the next row or the next
        // test.
        ResultsMenu::clearResults();
        Config::DISABLE_DAILY_EVENTS = false;
    }
}

// A report ends the walk even when it has no title, although it is then not queued. Silence and a
// failure both pass the turn to the other story, and only the failure leaves a log line.
TEST_F(StoryFramework, TheWalkStopsAtTheFirstReportAndSkipsFailures) {
    setDay(10);
    // Two stories: the runner tries the last of the shuffled pair first, so
    // each case names what the first one tried does.
    struct Case {
        const char* name;
        std::function<ResultPtr()> first;
        const char* shown;  // the title queued, or none
        bool logged;
    } cases[] = {
        {"a titled report is queued; the other story is not asked", [] { return titled("First"); }, "First",
         false},
        {"an untitled report blocks the day",
         [] { return std::make_shared<Result>(Result::TYPE_EVENT, std::nullopt, nullptr, "No title."); },
         nullptr, false},
        {"a failing story is logged and the next one speaks", failing, "Second", true},
        {"a silent story lets the next one speak", [] { return ResultPtr(); }, "Second", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<FakeStory>("Alpha"), b = std::make_shared<FakeStory>("Beta");
        std::vector<std::shared_ptr<Plot>> pair = {a, b};
        // Shuffles a pair from the day's random position to learn which story will be tried first.
        // The position is set again before managePlots, so that the runner's own shuffle comes out
        // the same.
        DayManager::setRandomPointer();
        Utils::randomizeVector(pair);
        auto firstTried = std::static_pointer_cast<FakeStory>(pair.back());
        auto secondTried = std::static_pointer_cast<FakeStory>(pair.front());
        // The roles are given out after the shuffle, so the row's behaviour falls on the story
        // tried first, be it Alpha or Beta.
        firstTried->whole = c.first;
        secondTried->whole = [] { return titled("Second"); };
        clearLog();
        DayManager::setRandomPointer();
        PlotManager::managePlots({a, b});
        ASSERT_EQ(queued().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(queued().front()->title(), c.shown);
        }
        EXPECT_EQ(logHas(firstTried->name + " err "), c.logged) << Config::debugTextString;
        ResultsMenu::clearResults();
    }
}

// In debug mode the runner does not turn the failure into a log line; it lets the exception
// through to its caller.
TEST_F(StoryFramework, InDebugModeAFailingStoryReachesTheDaysGuard) {
    setDay(10);
    Config::DEBUG_MODE = true;
    auto broken = std::make_shared<FakeStory>("Broken");
    broken->whole = failing;
    EXPECT_THROW(PlotManager::managePlots({broken}), std::runtime_error);
    // EXPECT_THROW does not leave the test when it fails, so this reset is reached and the global
    // setting does not leak into other tests.
    Config::DEBUG_MODE = false;
}

class StoryDriver : public ::testing::Test {
protected:
    testkit::Harness harness;
    testkit::Driver driver{harness};
    void SetUp() override { ASSERT_TRUE(run("newgame seed=8 size=small season=winter").first); }
    // Returns whether the line was accepted together with what it printed, since errors come back
    // as text and not as exceptions.
    std::pair<bool, std::string> run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        return {ok, out.str()};
    }
};

TEST_F(StoryDriver, StampsAFlagAndPrintsEachStory) {
    // Today is both the latest day a flag may be given and the day used when none is named: 13 is
    // refused, and the last row lands on day 12.
    Context::fort->day = 12;
    struct Case {
        const char* line;
        bool ok;
        const char* answer;
    } cases[] = {
        {"story-flag", false, "error: story-flag takes a flag key and an optional day"},
        {"story-flag canibalBuyPorkSubtle 0", false, "error: the day must lie from 1 to today (12)"},
        {"story-flag canibalBuyPorkSubtle 13", false, "error: the day must lie from 1 to today (12)"},
        {"story-flag canibalBuyPorkSubtle x", false, "error: the day must be a whole number"},
        {"story-flag bad<key> 3", false, "error: a story flag is one word of letters and digits"},
        {"story-run Nobody", false, "error: story-run takes the name of a story (try stories)"},
        {"story-flag canibalBuyPorkSubtle 3", true, "stamped canibalBuyPorkSubtle on day 3\n"},
        {"story-flag canibalEatStrayDogYes", true, "stamped canibalEatStrayDogYes on day 12\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto [ok, text] = run(c.line);
        EXPECT_EQ(ok, c.ok);
        // True only when the answer stands at the very start of the text; more may follow it.
        EXPECT_EQ(text.rfind(c.answer, 0), 0u) << text;
    }
    auto [ok, json] = run("stories");
    ASSERT_TRUE(ok);
    EXPECT_NE(json.find("{\"day\": 12, \"stories\": [{\"name\": \"Embrace\""), std::string::npos) << json;
    // Exactly two flags are listed, on days 3 and 12, so the refused lines stamped nothing. Two
    // points are below five, hence the phase "points".
    EXPECT_NE(
        json.find("{\"name\": \"Cannibalism\", \"phase\": \"points\", \"points\": 2, \"pointsInProgress\": "
                  "true, \"pointFlags\": {\"canibalBuyPorkSubtle\": 3, \"canibalEatStrayDogYes\": 12}}"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"flags\": {"), std::string::npos);
    EXPECT_NE(json.find("\"canibalBuyPorkSubtle\": 3"), std::string::npos);
    // The list gives the name with a capital, but the command takes it in small letters too.
    EXPECT_TRUE(run("story-run cannibalism").first);
}

}  // namespace
