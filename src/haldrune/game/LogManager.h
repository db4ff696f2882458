#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "haldrune/game/AnalyticsClient.h"
#include "platform/services/http_client.h"

namespace haldrune {

// The analytics front and the automatic error reports. Analytics are
// switched off in this build (DISABLE_ANALYTICS_LOGGING), so every event
// call does nothing and nothing leaves the machine; the automatic reports
// run only with the test flag AUTOSEND_ERROR_REPORTS.
class LogManager {
public:
    // The game's identifiers at the analytics service: build settings
    // (HALDRUNE_ANALYTICS_GAME_ID, _GAME_GUID, _API_KEY), empty by default.
    // Without all three the front never switches on. Never logged.
    static std::string gameId;
    static std::string gameGuid;
    static std::string apiKey;

    // Fill the e-mail field of the automatic reports.
    static inline const std::string START_REPORT_LABEL = "automatic report at start-up";
    static inline const std::string END_REPORT_LABEL = "automatic report at the end of a run";
    static constexpr int MAX_FAILURES = 5;

    // The client the front talks to; the inert one unless replaced (tests).
    static void setClient(std::shared_ptr<AnalyticsClient> client);

    static void init();
    // True only when the client was started and the configuration allows it.
    static bool enabled();
    // Writing false also switches the client off.
    static void setEnabled(bool on);
    static int failureCount();

    static void Play();
    static void gameStarted();
    // `daysSinceEarlierStoryWin`: the fewest days since one of the story win
    // flags other than the ending's own was set, 99 for none.
    static void win(bool firstWin, int daysSinceEarlierStoryWin = 99);
    static void logDay();
    static void LevelCounterMetric(const std::string& name, const std::string& level, bool unique = false);
    static void CustomMetric(const std::string& name, const std::optional<std::string>& group = std::nullopt,
                             bool unique = false);
    static bool openLink(const std::string& url, const std::string& name, const std::string& group,
                         const std::string& target = "_blank");
    static void failOccured(const std::string& event);

    // Posts a bug report with the info lines, the log and the stored
    // documents to the error-report address; without an address it is
    // logged as not sent. Returns at once; the answer is only logged.
    static void sendErrorReport(const std::optional<std::string>& email,
                                const std::optional<std::string>& details);
    // The report of a run that ends (AUTOSEND_ERROR_REPORTS only).
    static void sendExitReport();
    // What posts a report; the HTTP client unless a test puts another in its place.
    using ReportPoster = std::function<void(const std::string& url, platform::FormFields fields)>;
    static void setReportPoster(ReportPoster poster);
    // The error logger's answer as the log keeps it: its first
    // MAX_ANSWER_LOGGED characters, control characters as \xNN.
    static constexpr size_t MAX_ANSWER_LOGGED = 500;
    static std::string loggableAnswer(const std::string& body);

    // Off, no failures, the inert client, the identifiers of the build (tests).
    static void reset();

private:
    static bool analyticsAllowed(bool logReasons);
};

}  // namespace haldrune
