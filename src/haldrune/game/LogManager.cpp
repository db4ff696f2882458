/*
 * Sends game events to an analytics client and error reports to a separate poster, both kept in
 * one State object. Events pass only after init() has registered the client and while the
 * configuration still allows it; repeated client failures switch them off. Error reports do not
 * depend on that switch: they need only an address, and gather the log text and the stored
 * documents at the moment of sending. init() handles the previous run's log before it looks at
 * analytics, so that part runs even when analytics are refused.
 */
#include "haldrune/game/LogManager.h"

#include <algorithm>
#include <array>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Date.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "platform/display/text_field.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/reset_registry.h"
#include "platform/services/xml_util.h"

// The identifiers come from the build; none is built in.
#ifndef HALDRUNE_ANALYTICS_GAME_ID
#define HALDRUNE_ANALYTICS_GAME_ID ""
#endif
#ifndef HALDRUNE_ANALYTICS_GAME_GUID
#define HALDRUNE_ANALYTICS_GAME_GUID ""
#endif
#ifndef HALDRUNE_ANALYTICS_API_KEY
#define HALDRUNE_ANALYTICS_API_KEY ""
#endif

namespace haldrune {

// Ordinary variables rather than constants: they can be changed while running, and reset() puts
// the build's values back.
std::string LogManager::gameId = HALDRUNE_ANALYTICS_GAME_ID;
std::string LogManager::gameGuid = HALDRUNE_ANALYTICS_GAME_GUID;
std::string LogManager::apiKey = HALDRUNE_ANALYTICS_API_KEY;

namespace {

// Both callbacks only write to the log, so neither an answer nor a failure reaches the code that
// sent the report.
void postWithHttp(const std::string& url, const platform::FormFields& fields) {
    platform::HttpClient::post(
        url, fields,
        [](int, const std::string& body) {
            Utils::log("Got result from Error logger:\n" + LogManager::loggableAnswer(body));
        },
        [](const std::string& reason) { Utils::logError("Couldn't send the error report: " + reason); });
}

// The default client here has no onFailure hook; setClient() is what attaches it.
struct State {
    bool enabled = false;
    int failures = 0;
    std::shared_ptr<AnalyticsClient> client = std::make_shared<AnalyticsClient>();
    LogManager::ReportPoster poster = postWithHttp;
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being constructed.
State& state() {
    static State s;
    return s;
}

constexpr std::array<int, 11> LOGGED_DAYS{5, 10, 25, 50, 75, 100, 150, 200, 250, 500, 1000};

// Refers to the live string, so each event carries the difficulty and size of the latest
// DifficultyManager::init().
const std::string& level() {
    return DifficultyManager::difficultyAndSize;
}

}  // namespace

// A null client is replaced by the inert one, so the pointer is never null and no caller tests it.
// The failure hook is attached to whichever client ends up in place.
void LogManager::setClient(std::shared_ptr<AnalyticsClient> client) {
    state().client = client ? std::move(client) : std::make_shared<AnalyticsClient>();
    state().client->onFailure = [](const std::string& event) { failOccured(event); };
}

// init() asks for the reasons once; enabled() asks without them, since it runs for each event and
// would fill the log.
bool LogManager::analyticsAllowed(bool logReasons) {
    if (Config::DISABLE_ANALYTICS_LOGGING) {
        if (logReasons) Utils::log("Analytics logging disabled in config.");
        return false;
    }
    if (gameId.empty() || gameGuid.empty() || apiKey.empty()) {
        if (logReasons) Utils::log("Analytics identifiers are not set.");
        return false;
    }
    return true;
}

void LogManager::init() {
    if (Config::AUTOSEND_ERROR_REPORTS) {
        // sendErrorReport() takes its log from debugTextString, so the old log has to be loaded
        // there first. It is cleared afterwards so that a later report does not repeat it.
        Config::debugTextString = SaveManagerCookies::loadLog();
        Utils::log("loaded log data from cookies len: ", platform::utf8Length(Config::debugTextString));
        sendErrorReport(START_REPORT_LABEL, "Auto-log of previous game on Haldrune start.");
        Config::debugTextString.clear();
    } else if (Config::LOG_TO_COOKIES) {
        Config::debugTextString = SaveManagerCookies::loadLog();
    }
    if (!analyticsAllowed(true)) {
        Utils::log("Not initializing analytics logging.");
        return;
    }
    // Registered before the flag is raised, so no event can reach a client that does not know the
    // game yet.
    state().client->registerView(gameId, gameGuid, apiKey, "");
    state().enabled = true;
}

bool LogManager::enabled() {
    // The configuration is checked again on each call, so emptying an identifier during a run
    // stops events at once.
    return state().enabled && analyticsAllowed(false);
}

void LogManager::setEnabled(bool on) {
    state().enabled = on;
    if (!on) state().client->setEnabled(false);
}

int LogManager::failureCount() {
    return state().failures;
}

void LogManager::failOccured(const std::string&) {
    // The equality makes this act once: failures 1 to 4 are only counted, the 5th switches off,
    // and a 6th changes nothing but the count. Only reset() sets the count back to zero.
    if (++state().failures == MAX_FAILURES) setEnabled(false);
}

void LogManager::Play() {
    if (enabled()) state().client->play();
}

void LogManager::gameStarted() {
    LevelCounterMetric("started", level());
}

void LogManager::win(bool firstWin, int daysSinceEarlierStoryWin) {
    // Needed for the direct client call at the end, which has no check of its own, unlike
    // LevelCounterMetric().
    if (!enabled()) return;
    LevelCounterMetric("won", level());
    if (firstWin) LevelCounterMetric("firstWin", level());
    // 99 stands for no earlier story win, so 99 reports the day under "firstWinDay" and 12 under
    // "extraWinDay". This is separate from `firstWin`, which adds a counter.
    state().client->levelAverageMetric(daysSinceEarlierStoryWin >= 99 ? "firstWinDay" : "extraWinDay",
                                       level(), DifficultyManager::day());
}

void LogManager::logDay() {
    // Without a fort day() would answer with defaultDay, which is not the day of any game.
    if (!enabled() || !Context::fort) return;
    const int day = DifficultyManager::day();
    // Only listed days are reported: day 25 sends "day25", day 26 sends nothing.
    if (std::find(LOGGED_DAYS.begin(), LOGGED_DAYS.end(), day) == LOGGED_DAYS.end()) return;
    LevelCounterMetric("day" + std::to_string(day), level());
}

void LogManager::LevelCounterMetric(const std::string& name, const std::string& lvl, bool unique) {
    if (enabled()) state().client->levelCounterMetric(name, lvl, unique);
}

void LogManager::CustomMetric(const std::string& name, const std::optional<std::string>& group, bool unique) {
    if (enabled()) state().client->customMetric(name, group, unique);
}

bool LogManager::openLink(const std::string& url, const std::string& name, const std::string& group,
                          const std::string& target) {
    if (!enabled()) return false;
    return state().client->openLink(url, name, group, false, target);
}

// Works with analytics off. A missing e-mail or detail leaves its label with an empty value, so
// the info text keeps the same lines.
void LogManager::sendErrorReport(const std::optional<std::string>& email,
                                 const std::optional<std::string>& details) {
    const std::string url = Config::ERROR_REPORT_URL();
    if (url.empty()) {
        Utils::log("Error report not sent: no error-report address is set.");
        return;
    }
    std::string build = Config::BUILD;
    if (Config::LIGHT_BITMAPS) build += " (light bitmaps)";
    if (Config::LIGHT_ANIMATIONS) build += " (light anim)";
    std::string info = "Date: " + Utils::getDateString(Date::now(), 0, true) +
                       "\nVersion: " + Config::VERSION + "\nBuild: " + build +
                       "\nDevice: " + ConfigDevice::device + " (" + platform::Device::osText() +
                       ")\nServerString: " + platform::Device::capabilityText() +
                       "\nEmail: " + email.value_or("") + "\nDetails: " + details.value_or("");
    platform::FormFields fields{{"Info", info}};
    // The log and the documents are added only if present. With an empty log, a stored player and
    // one stored fort, the report has three fields: Info, the player and that fort.
    if (!Config::debugTextString.empty()) fields.emplace_back("Log", Config::debugTextString);
    if (auto player = SaveManagerCookies::loadXml(SaveManagerCookies::PLAYER_COOKIE))
        fields.emplace_back(SaveManagerCookies::PLAYER_COOKIE, platform::serializeXml(*player, ""));
    for (int slot = 0; slot < SaveManagerCookies::NUM_SLOTS; ++slot)
        if (auto fort = SaveManagerCookies::loadFort(slot, false))
            fields.emplace_back(SaveManagerCookies::fortCookieName(slot), platform::serializeXml(*fort, ""));

    Utils::log("Sending error to " + url);
    state().poster(url, std::move(fields));
}

std::string LogManager::loggableAnswer(const std::string& body) {
    // The answer comes from outside: cut it short and escape control
    // characters, so it can neither flood the log nor forge its lines.
    std::string out;
    size_t kept = 0;
    // Read as unsigned, so bytes from 0x80 up are not taken for negative values below 0x20; they
    // pass through unchanged.
    for (unsigned char c : body) {
        // The limit counts input bytes, and the 501st ends the loop. As an escape takes four
        // characters, the result can reach 2000.
        if (kept++ == MAX_ANSWER_LOGGED) break;
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // The high four bits, then the low four: a line feed, 0x0a, becomes \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void LogManager::setReportPoster(ReportPoster poster) {
    state().poster = poster ? std::move(poster) : postWithHttp;
}

void LogManager::sendExitReport() {
    if (Config::AUTOSEND_ERROR_REPORTS)
        sendErrorReport(END_REPORT_LABEL, "Auto-log of session on Haldrune end.");
}

void LogManager::reset() {
    state() = State{};
    // Called after the state is replaced, because the fresh State's client still lacks its failure
    // hook.
    setClient(nullptr);
    gameId = HALDRUNE_ANALYTICS_GAME_ID;
    gameGuid = HALDRUNE_ANALYTICS_GAME_GUID;
    apiKey = HALDRUNE_ANALYTICS_API_KEY;
}

namespace {
const platform::ResetRegistrar registered("LogManager", &LogManager::reset);
}  // namespace

}  // namespace haldrune
