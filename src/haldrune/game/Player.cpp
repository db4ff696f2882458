/*
 * Holds the player's settings, stats and achievement states in one in-memory Profile and asks
 * SaveManager to store it after changes to settings and stats. Nothing is stored until
 * loadComplete() marks the profile as loaded. Stats are kept as text under a fixed set of names
 * and turned into numbers only when read. Achievement changes stay in memory until something else
 * saves, and are passed to GameCenterManager by separate calls.
 */
#include "haldrune/game/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TutorialMenu.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// The ending ids; "lose" is the one that is no win.
const std::vector<std::string> ENDING_IDS{"lose",    "constitution", "cure",       "gangs",       "embrace",
                                          "airport", "selfish",      "allsquares", "cannibalism", "spring"};

// The initial values are those of a new player, and reset() returns to them. An id missing from
// `achievements` counts as not earned.
struct Profile {
    bool doneLoading = false;
    bool firstPlay = true;
    bool music = true;
    bool sound = true;
    bool harshLanguage = false;
    bool tutorial = true;
    bool showAttack = true;
    std::optional<std::string> username;
    std::map<std::string, std::string> stats;
    std::map<std::string, int> achievements;
};

Profile& profile() {
    static Profile p;
    return p;
}

bool isAchievement(const std::string& id) {
    const auto& ids = GameCenterManager::ACHIEVEMENTS;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A stat's text as a number, without the locale: nullopt for anything else.
std::optional<double> numberOf(const std::string& text) {
    std::string t = Utils::trimSpaces(text);
    if (t.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up, so "12abc" is refused. The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so
// callers look for known ids rather than count parts.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // `<=` lets a trailing comma yield its last empty part. At the end `start` becomes size + 1,
    // which stops the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

bool Player::doneLoading() {
    return profile().doneLoading;
}
bool Player::firstPlay() {
    return profile().firstPlay;
}
// Changes memory only; unlike the other setters it does not save.
void Player::setFirstPlay(bool first) {
    profile().firstPlay = first;
}

// Does nothing before loadComplete(), so a setter used during loading cannot overwrite the stored
// profile with a half-filled one.
void Player::save() {
    if (profile().doneLoading) SaveManager::autosavePlayer();
}

bool Player::music() {
    return profile().music;
}

void Player::setMusic(bool on) {
    profile().music = on;
    // Before loading is done the value is only noted, and the music player is left alone.
    if (!profile().doneLoading) return;
    if (on)
        MusicPlayer::startMusic();
    else
        MusicPlayer::stopMusic();
    save();
}

bool Player::sound() {
    return profile().sound;
}
void Player::setSound(bool on) {
    profile().sound = on;
    save();
}

bool Player::harshLanguage() {
    return profile().harshLanguage;
}
void Player::setHarshLanguage(bool on) {
    profile().harshLanguage = on;
    save();
}

bool Player::tutorial() {
    return profile().tutorial;
}

void Player::setTutorial(bool on) {
    profile().tutorial = on;
    save();
    // The welcome and map messages need a game in progress; without one only the setting changes.
    // Switching off also closes a tutorial menu that is open.
    if (on && Context::fort) {
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WELCOME);
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_MAP);
    }
    if (!on && Context::gui && Context::gui->tutorialMenu) Context::gui->tutorialMenu->destroy();
}

bool Player::showAttack() {
    return profile().showAttack;
}
void Player::setShowAttack(bool on) {
    profile().showAttack = on;
    save();
}

std::optional<std::string> Player::username() {
    return profile().username;
}

void Player::setUsername(const std::optional<std::string>& name) {
    // The text "null" is stored as an empty name, while nullopt stays "no name"; the two remain
    // distinct.
    profile().username = name && *name == "null" ? std::optional<std::string>("") : name;
    save();
}

bool Player::isStat(const std::string& name) {
    return std::find(STATS.begin(), STATS.end(), name) != STATS.end();
}

// A name outside STATS is logged and dropped, so a misspelt one never enters the profile. Each
// accepted call also saves.
void Player::setStat(const std::string& name, const std::string& value) {
    if (!isStat(name)) {
        Utils::logError("Unknown statName in Player.setStat: " + name);
        return;
    }
    profile().stats[name] = value;
    save();
}

void Player::setStat(const std::string& name, int64_t value) {
    setStat(name, std::to_string(value));
}

// Nullopt covers both an unknown name and a known stat that was never set; only the first is
// logged.
std::optional<std::string> Player::getStat(const std::string& name) {
    if (!isStat(name)) {
        Utils::logError("Unknown statName in Player.setStat: " + name);
        return std::nullopt;
    }
    auto it = profile().stats.find(name);
    if (it == profile().stats.end()) return std::nullopt;
    return it->second;
}

// Missing or non-numeric text gives 0, and fractions are cut towards zero: "12.7" gives 12 and
// "-3.9" gives -3.
int64_t Player::getStatNumber(const std::string& name) {
    auto v = numberOf(getStat(name).value_or(""));
    if (!v) return 0;
    // Whole numbers only; a tampered huge value saturates rather than overflows.
    return static_cast<int64_t>(std::clamp(std::trunc(*v), -9.0e18, 9.0e18));
}

// Compares without truncating, so "1.5" does not equal 1 although getStatNumber() returns 1 for
// it. An unset stat equals nothing, not even 0.
bool Player::statEquals(const std::string& name, int64_t n) {
    auto v = numberOf(getStat(name).value_or(""));
    return v && *v == static_cast<double>(n);
}

bool Player::hasWonGame() {
    return !Utils::isEmpty(getStat(STAT_BEST_WON_DIFFICULTY));
}

bool Player::hasWonImpossible() {
    // Must match the text of DifficultyManager::MODE_NIGHTMARE; changing one alone would break
    // this test.
    return getStat(STAT_BEST_WON_DIFFICULTY) == "Impossible";
}

bool Player::hasLostGame() {
    auto found = splitCommas(getStat(STAT_ENDINGS_FOUND).value_or(""));
    return std::find(found.begin(), found.end(), "lose") != found.end();
}

bool Player::hasAllEndings() {
    // A set, so a repeated ending counts once; "lose" and unknown ids are left out.
    // "lose,cure,cure,gangs" gives two wins, short of the seven required.
    std::set<std::string> wins;
    for (const auto& id : splitCommas(getStat(STAT_ENDINGS_FOUND).value_or("")))
        if (id != "lose" && std::find(ENDING_IDS.begin(), ENDING_IDS.end(), id) != ENDING_IDS.end())
            wins.insert(id);
    return wins.size() >= 7;
}

// Any nonzero flag means awarded and zero means pending; neither takes an achievement back.
// Nothing is saved here.
void Player::setAchievement(const std::string& id, int flag) {
    if (!isAchievement(id)) {
        Utils::logError("Unrecognized achievement: " + id);
        return;
    }
    profile().achievements[id] = flag != 0 ? ACHIEVEMENT_AWARDED : ACHIEVEMENT_PENDING;
}

int Player::getAchievement(const std::string& id) {
    if (!isAchievement(id)) {
        Utils::logError("Unrecognized achievement: " + id);
        return ACHIEVEMENT_NOT_EARNED;
    }
    auto it = profile().achievements.find(id);
    return it == profile().achievements.end() ? ACHIEVEMENT_NOT_EARNED : it->second;
}

// Passes pending ids on without changing their state, so they are still pending at the next call.
void Player::awardPendingAchievements() {
    for (const auto& id : GameCenterManager::ACHIEVEMENTS) {
        if (getAchievement(id) != ACHIEVEMENT_PENDING) continue;
        Utils::log("Awarding pending achievement " + id);
        GameCenterManager::achieve(id);
    }
}

void Player::sendAllAchievements() {
    Utils::log("Player re-awarding all achievements.");
    for (const auto& id : GameCenterManager::ACHIEVEMENTS) {
        // Pending and awarded ones are both sent, with the resend flag set.
        if (getAchievement(id) == ACHIEVEMENT_NOT_EARNED) continue;
        Utils::log("Re-awarding achievement " + id);
        GameCenterManager::achieve(id, 100, true);
    }
}

// Clears the profile's own states only; the service is reset through
// GameCenterManager::resetAchievements().
void Player::resetAchievements() {
    profile().achievements.clear();
}

void Player::loadComplete() {
    // Set first, or the save inside setTutorial() would be skipped. The stats must be in place by
    // now, since the map scale is read from them.
    profile().doneLoading = true;
    if (Config::DISABLE_TUTORIAL) setTutorial(false);
    ConfigDevice::setMapScale(statEquals(STAT_SMALLER_BUILDINGS, 1));
}

void Player::reset() {
    // This also clears doneLoading, so saving stays off until the next loadComplete().
    profile() = Profile{};
}

namespace {
const platform::ResetRegistrar registered("Player", &Player::reset);
}  // namespace

}  // namespace haldrune
