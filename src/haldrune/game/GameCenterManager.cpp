/*
 * Routes achievements, scores and leaderboard requests to one shared game-services object,
 * g_interface, and drops or retries them while it is not connected. init() has to run first, since
 * it is what fills g_interface; without it requests end quietly or as a logged error. Two player
 * stats, one for "initializing" and one for "disabled", outlive the run and let the next start
 * notice that the last one died inside the service. Calls that need a connection go through
 * connect() once and come back through a callback with afterConnect set, which keeps them from
 * looping.
 */
#include "haldrune/game/GameCenterManager.h"

#include <map>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// Null until init() runs. It is also set when init() returns early because services are disabled,
// so a non-null pointer does not mean the service was started.
std::shared_ptr<GameCenterInterface> g_interface;

const std::map<std::string, std::string>& titles() {
    static const std::map<std::string, std::string> t{
        {"wonGame", "You're the Wiener"},
        {"lostGame", "The Bitter End"},
        {"allEndings", "Fully Completely"},
        {"wonImpossible", "Impossible!"},
        {"wonBeforeDay50", "Early Riser"},
        {"foundWeapon", "This is my Boom Stick"},
        {"killed1000Zombies", "Hell is Full"},
        {"killed100kZombies", "Zombie Eradicator"},
        {"reachedLevel10", "Mad Skillz"},
        {"allTechs", "Nerdcore"},
        {"wonConstitution", "Undead Independence Day"},
        {"wonSelfish", "Cabin Fever"},
        {"wonEmbrace", "Drink the Koolaid"},
        {"wonGangs", "Last Judgement"},
        {"wonAllSquares", "Total Dominion"},
        {"wonAirport", "Take to the Skies"},
        {"wonCure", "Science Prevails"},
        {"wonSpring", "Survived the Winter"},
        {"wonCannibalism", "Long Pig for Dinner"},
        {"startedAgain", "The Dream Team"},
        {"reclaimedBigGraveyard", "It's Evil! Don't Touch It!"},
        {"littlestHoboLeft", "Maybe Tomorrow He'll Want To Settle Down"},
        {"shotTurret", "Ratatat"},
        {"deathDuringAttack", "Swallow Your Soul"},
        {"leaderDies", "They're Coming to Get You Barbara"},
    };
    return t;
}

// Without a gui or its notice menu the text is dropped, so init() can run before the screen
// exists.
void showNotice(const std::string& text) {
    if (Context::gui && Context::gui->noticeMenu) Context::gui->noticeMenu->showNotice(text);
}

}  // namespace

// Never returns null: a factory that is unset or yields nothing falls back to the inert interface,
// which is why callers use the result unchecked.
std::shared_ptr<GameCenterInterface> GameCenterManager::makeInterface() {
    if (gameCenterClass)
        if (auto made = gameCenterClass()) return made;
    return std::make_shared<GameCenterInterface>();
}

// A second call is refused unless `force` is set; a forced one replaces the interface and clears
// the disabled stat. The player's stats must be loaded beforehand, because both guards read them
// and Player::save() stores nothing until loading is done.
void GameCenterManager::init(ConnectedFunction connected, bool showErrors, bool force) {
    if (g_interface && !force) {
        Utils::logError("Can't instanciate GameCenterManager twice.");
        return;
    }
    g_interface = makeInterface();
    if (Player::statEquals(Player::STAT_GAMECENTER_DISABLED, 1)) {
        if (!force) return;
        Utils::log("un-disabling game center.");
        Player::setStat(Player::STAT_GAMECENTER_DISABLED, 0);
    }
    // For example, run 1 writes 1 and dies inside the service. Run 2 finds the 1, disables
    // services and clears it; run 3 stops at the disabled check above, until a forced call turns
    // services on again.
    if (Player::statEquals(Player::STAT_GAMECENTER_INITIALIZING, 1)) {
        // The last start never reached its end: the service may be what killed it.
        Utils::logError("Game died while GameCenter connecting, disabling.");
        showNotice("GameCenter disabled, use config menu to enable.");
        Player::setStat(Player::STAT_GAMECENTER_DISABLED, 1);
        Player::setStat(Player::STAT_GAMECENTER_INITIALIZING, 0);
        return;
    }
    Utils::log("Starting to connect to game center");
    Player::setStat(Player::STAT_GAMECENTER_INITIALIZING, 1);
    try {
        // An exception is an orderly failure, not a death: it is logged, the flag is cleared
        // below, and the next start tries again.
        g_interface->init(std::move(connected), showErrors);
    } catch (const std::exception& e) {
        Utils::logError("Failed to initialize GameCenter.", e);
        if (showErrors) showNotice("Couldn't connect to Game Center.");
    }
    Utils::log("Finished initializing game center.");
    Player::setStat(Player::STAT_GAMECENTER_INITIALIZING, 0);
}

// Before init() a temporary interface answers and is discarded. g_interface stays null, so asking
// early does not make the later init() look like a second one.
bool GameCenterManager::hasGameCenter() {
    return (g_interface ? g_interface : makeInterface())->hasGameCenter();
}

// The null check comes first, so a true result also tells callers that g_interface may be
// dereferenced.
bool GameCenterManager::isConnected() {
    return g_interface && g_interface->isConnected();
}

// While services are disabled only a forced call gets through, by way of a full init() that shows
// errors whatever `showErrors` says. Otherwise `force` has no effect, and before init() the
// callback is dropped.
void GameCenterManager::connect(ConnectedFunction connected, bool showErrors, bool force) {
    if (Config::DISABLE_EXTENSIONS) return;
    if (Player::statEquals(Player::STAT_GAMECENTER_DISABLED, 1)) {
        if (force) init(std::move(connected), true, true);
        return;
    }
    if (!g_interface) return;
    try {
        g_interface->connect(std::move(connected), showErrors);
    } catch (const std::exception& e) {
        Utils::logError("GameCenter connect failed", e);
    }
}

void GameCenterManager::submitDaily() {
    if (isConnected()) g_interface->submitDaily();
}

void GameCenterManager::achieve(const std::string& id, double percent, bool resend) {
    if (isConnected()) g_interface->achieve(id, percent, resend);
}

// Unconnected, it asks for a connection and calls itself again from the callback with afterConnect
// true; a second miss is logged and the score is given up.
void GameCenterManager::reportFinalScore(const std::string& difficulty, int score, const std::string& ending,
                                         bool afterConnect) {
    if (isConnected()) {
        g_interface->reportFinalScore(difficulty, score, ending);
        return;
    }
    if (afterConnect) {
        Utils::logError("Still not connected after connecting to GameCenter.");
        return;
    }
    // The lambda copies its values because the references may be gone when it runs. `force` is
    // left false, so a finished game does not re-enable services the player has disabled.
    connect([difficulty, score, ending] { reportFinalScore(difficulty, score, ending, true); }, true);
}

void GameCenterManager::showLeaderboard(const std::string& board, bool afterConnect) {
    if (isConnected()) {
        g_interface->showLeaderboard(board);
        return;
    }
    if (afterConnect) {
        Utils::logError("Still not connected after connecting to GameCenter.");
        return;
    }
    // Forced, unlike the score report: opening the board is an explicit request, so it may switch
    // disabled services back on.
    connect([board] { showLeaderboard(board, true); }, true, true);
}

void GameCenterManager::showAchievements(bool afterConnect) {
    if (isConnected()) {
        g_interface->showAchievements();
        return;
    }
    if (afterConnect) {
        Utils::logError("Still not connected after connecting to GameCenter.");
        return;
    }
    connect([] { showAchievements(true); }, true, true);
}

void GameCenterManager::resetAchievements() {
    if (!isConnected()) {
        Utils::logError("Can't resetAchievements while not connected to GameCenter");
        return;
    }
    g_interface->resetAchievements();
}

std::string GameCenterManager::playerAlias() {
    return isConnected() ? g_interface->playerAlias() : "Survivor";
}

// An unknown id is logged and gets a generic title, so the caller has some text to show.
std::string GameCenterManager::getAchievementName(const std::string& id) {
    auto it = titles().find(id);
    if (it != titles().end()) return it->second;
    Utils::logError("Unrecognized achievement: " + id);
    return "Achievement";
}

std::shared_ptr<GameCenterInterface> GameCenterManager::gameCenterInterface() {
    return g_interface;
}

// Drops the factory too, or a replacement set earlier would come back at the next init().
void GameCenterManager::reset() {
    g_interface.reset();
    gameCenterClass = nullptr;
}

namespace {
const platform::ResetRegistrar registered("GameCenterManager", &GameCenterManager::reset);
}  // namespace

}  // namespace haldrune
