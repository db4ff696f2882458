/*
 * Checks which events LogManager passes to its analytics client and which error reports it posts.
 * SetUp replaces both outlets: a RecordingClient turns events into lines of text, and a poster
 * lambda keeps each report's URL and form fields in `posted`. Events get through only with
 * DISABLE_ANALYTICS_LOGGING off and the identifiers set, while reports depend on
 * AUTOSEND_ERROR_REPORTS and ERROR_REPORT_HOST. The tests therefore set the configuration first
 * and call LogManager::init() after it, since init acts on what it finds at that moment.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "testkit/harness.h"

using namespace haldrune;

namespace {

// An analytics client that records every call it gets.
class RecordingClient : public AnalyticsClient {
public:
    // One line per call in the order received, so comparing the whole list also proves that
    // nothing extra came. Arguments left unnamed in the overrides are not recorded.
    std::vector<std::string> calls;
    void registerView(const std::string& id, const std::string& guid, const std::string& key,
                      const std::string&) override {
        calls.push_back("view " + id + " " + guid + " " + key);
    }
    void play() override { calls.push_back("play"); }
    void levelCounterMetric(const std::string& name, const std::string& level, bool) override {
        calls.push_back("counter " + name + " " + level);
    }
    void levelAverageMetric(const std::string& name, const std::string& level, int value) override {
        calls.push_back("average " + name + " " + level + " " + std::to_string(value));
    }
    void customMetric(const std::string& name, const std::optional<std::string>&, bool) override {
        calls.push_back("custom " + name);
    }
    void setEnabled(bool on) override { calls.push_back(on ? "on" : "off"); }
    bool openLink(const std::string& url, const std::string&, const std::string&, bool,
                  const std::string&) override {
        calls.push_back("link " + url);
        // True marks a link the client took; everyEvent() expects false from the front when the
        // client was never asked.
        return true;
    }
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_shared<RecordingClient>();
        LogManager::setClient(client);
        LogManager::setReportPoster([this](const std::string& url, platform::FormFields fields) {
            posted.push_back({url, std::move(fields)});
        });
        DifficultyManager::init("Kind of Tough", "typical");
    }
    // Sends a sample of the events through the front while it is off. Only openLink gives an
    // answer to check here; the caller then checks that the client's list stayed empty.
    void everyEvent() {
        LogManager::Play();
        LogManager::gameStarted();
        LogManager::win(true);
        LogManager::logDay();
        LogManager::LevelCounterMetric("x", "1-1");
        LogManager::CustomMetric("some error", std::string("errorV311"));
        EXPECT_FALSE(LogManager::openLink("https://example.invalid/", "credits", "links"));
    }
    // Sets the switch and the identifiers before init, which needs them all to enable the front. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void switchOn() {
        Config::DISABLE_ANALYTICS_LOGGING = false;
        LogManager::gameId = "123";
        LogManager::gameGuid = "0123456789abcdef";
        LogManager::apiKey = "fedcba9876543210fedcba98765432";
        LogManager::init();
        ASSERT_TRUE(LogManager::enabled());
        // Drops the "view" entry that init itself causes, so that tests count only their own
        // events.
        client->calls.clear();
    }
    // The day set here is the one that logDay and win report on; tests change it through
    // Context::fort afterwards.
    void startFort(int day) {
        Context::fort = std::make_shared<Fort>();
        Context::fort->day = day;
    }
    // Gives the first field with that name. The marker for a missing field lets a test expect its
    // absence, while a report number out of range makes at() throw and fails the test.
    std::string field(size_t report, const std::string& name) {
        for (auto& [n, v] : posted.at(report).second)
            if (n == name) return v;
        return "(absent)";
    }
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }

    testkit::Harness harness;
    std::shared_ptr<RecordingClient> client;
    std::vector<std::pair<std::string, platform::FormFields>> posted;
};

TEST_F(AnalyticsTest, SwitchedOffNothingReachesTheClient) {
    startFort(25);
    LogManager::init();
    EXPECT_EQ(Config::debugTextString,
              "Not initializing analytics logging.\nAnalytics logging disabled in config.\n");
    EXPECT_FALSE(LogManager::enabled());
    everyEvent();
    LogManager::setEnabled(true);  // the configuration still wins
    EXPECT_FALSE(LogManager::enabled());
    everyEvent();
    EXPECT_TRUE(client->calls.empty());
    EXPECT_TRUE(posted.empty());
}

// Turning the configuration switch on is not enough: with the identifiers empty, init logs why and
// leaves the front disabled.
TEST_F(AnalyticsTest, WithoutIdentifiersTheFrontStaysOff) {
    Config::DISABLE_ANALYTICS_LOGGING = false;
    EXPECT_TRUE(LogManager::gameId.empty() && LogManager::gameGuid.empty() && LogManager::apiKey.empty());
    LogManager::init();
    EXPECT_FALSE(LogManager::enabled());
    EXPECT_TRUE(logHas("Analytics identifiers are not set."));
    everyEvent();
    EXPECT_TRUE(client->calls.empty());
}

TEST_F(AnalyticsTest, SwitchedOnTheEventsCarryTheLevel) {
    Config::DISABLE_ANALYTICS_LOGGING = false;
    LogManager::gameId = "123";
    LogManager::gameGuid = "0123456789abcdef";
    LogManager::apiKey = "fedcba9876543210fedcba98765432";
    LogManager::init();
    // The view is registered by init, before any event is sent.
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"view 123 0123456789abcdef fedcba9876543210fedcba98765432"}));
    EXPECT_FALSE(logHas("fedcba98"));  // identifiers are never logged
    client->calls.clear();

    // Of days 6, 1000 and 1001 only 1000 leaves an entry, so the expected list opens with a single
    // day1000 counter.
    startFort(6);
    LogManager::logDay();
    Context::fort->day = 1000;
    LogManager::logDay();
    Context::fort->day = 1001;
    LogManager::logDay();
    Context::fort->day = 40;
    // At day 40 a first win gives the counters won and firstWin and the average firstWinDay 40.
    // The later win gives won and extraWinDay, again with 40: the 3 passed along appears nowhere
    // in the list.
    LogManager::win(true);
    LogManager::win(false, 3);
    LogManager::Play();
    EXPECT_TRUE(LogManager::openLink("https://example.invalid/", "credits", "links"));
    EXPECT_EQ(client->calls, (std::vector<std::string>{"counter day1000 2-2", "counter won 2-2",
                                                       "counter firstWin 2-2", "average firstWinDay 2-2 40",
                                                       "counter won 2-2", "average extraWinDay 2-2 40",
                                                       "play", "link https://example.invalid/"}));
}

TEST_F(AnalyticsTest, TheFifthFailedRequestSwitchesTheFrontOff) {
    switchOn();
    // The test client never assigns onFailure itself; calling it reaches the front's own count.
    // Four failures are still tolerated.
    for (int i = 0; i < 4; ++i)
        client->onFailure("request failed");
    EXPECT_TRUE(LogManager::enabled());
    client->onFailure("request failed");
    EXPECT_FALSE(LogManager::enabled());
    // The front also tells the client to stop, once. That "off" is the single entry still there
    // after the refused Play.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"off"}));
    LogManager::Play();
    EXPECT_EQ(client->calls.size(), 1u);
}

TEST_F(AnalyticsTest, AutomaticReportsGoNowhereWithoutAnAddress) {
    Config::AUTOSEND_ERROR_REPORTS = true;
    LogManager::init();
    EXPECT_TRUE(posted.empty());
    // The not-sent line went with the emptied log; the analytics lines follow.
    EXPECT_EQ(Config::debugTextString,
              "Not initializing analytics logging.\nAnalytics logging disabled in config.\n");
    // Called directly, the refusal stays readable, because no emptying of the log follows it as it
    // does in init.
    LogManager::sendExitReport();
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(logHas("Error report not sent: no error-report address is set."));
}

TEST_F(AnalyticsTest, AtStartUpThePreviousRunsLogIsSent) {
    Config::AUTOSEND_ERROR_REPORTS = true;
    // Only a host is configured; the scheme and the path of the posted address are added by the
    // front.
    Config::ERROR_REPORT_HOST = "reports.example.invalid";
    SaveManager::loadPlayer();
    // A recognisable value, looked for later in the profile that the report carries.
    Player::setStat(Player::STAT_LAST_SEASON, "winter");
    Config::debugTextString.clear();
    // Every entry so far went to the log store too; start from an empty one.
    SaveManagerCookies::saveLog("");

    // An empty log store still gives a report, whose log is the length line.
    LogManager::init();
    // Asserted rather than expected, since the lines after it index into the list.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, "https://reports.example.invalid/games/haldrune/errors/report_error.php");
    EXPECT_EQ(field(0, "Log"), "loaded log data from cookies len: 0\n");
    EXPECT_NE(field(0, "Info").find("Email: " + LogManager::START_REPORT_LABEL +
                                    "\nDetails: Auto-log of previous game on Haldrune start."),
              std::string::npos);
    EXPECT_NE(field(0, "Haldrune2_Player").find("<stat_lastSeason>winter</stat_lastSeason>"),
              std::string::npos);
    EXPECT_EQ(field(0, "Haldrune2_Fort_0"), "(absent)");
    EXPECT_FALSE(logHas("loaded log data"));  // emptied after sending

    // With a stored log, that log is what is sent.
    SaveManagerCookies::saveLog("line of the last run\n");
    LogManager::init();
    ASSERT_EQ(posted.size(), 2u);
    // The length counts the newline too: "line of the last run" has 20 characters, which makes 21.
    EXPECT_EQ(field(1, "Log"), "loaded log data from cookies len: 21\nline of the last run\n");

    // Leaving the game sends a report as well, told apart from the two start-up reports by its
    // details text.
    ConfigDevice::exitGame();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_NE(field(2, "Info").find("Details: Auto-log of session on Haldrune end."), std::string::npos);
}

TEST_F(AnalyticsTest, LogToStorageContinuesThePreviousLog) {
    Config::LOG_TO_COOKIES = true;
    SaveManagerCookies::saveLog("an older line\n");
    LogManager::init();
    // The stored log is put after the lines init has just written, not in their place. With
    // automatic reports not turned on here, nothing is posted.
    EXPECT_EQ(Config::debugTextString,
              "Not initializing analytics logging.\nAnalytics logging disabled in config.\nan older line\n");
    EXPECT_TRUE(posted.empty());
}

}  // namespace
