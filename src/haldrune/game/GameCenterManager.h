#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/game/GameCenterInterface.h"

namespace haldrune {

// The game's front to the game-services interface: it names the
// achievements, starts the interface once behind a guard that switches game
// services off after a start that never finished, and passes achievements
// and scores on while connected. In this build the interface is inert.
class GameCenterManager {
public:
    static inline const std::string WON_GAME = "wonGame";
    static inline const std::string LOST_GAME = "lostGame";
    static inline const std::string ALL_ENDINGS = "allEndings";
    static inline const std::string WON_IMPOSSIBLE = "wonImpossible";
    static inline const std::string WON_BEFORE_DAY_50 = "wonBeforeDay50";
    static inline const std::string FOUND_WEAPON = "foundWeapon";
    static inline const std::string KILLED_1000_ZOMBIES = "killed1000Zombies";
    static inline const std::string KILLED_100K_ZOMBIES = "killed100kZombies";
    static inline const std::string REACHED_LEVEL_10 = "reachedLevel10";
    static inline const std::string ALL_TECHS = "allTechs";
    static inline const std::string WON_CONSTITUTION = "wonConstitution";
    static inline const std::string WON_SELFISH = "wonSelfish";
    static inline const std::string WON_EMBRACE = "wonEmbrace";
    static inline const std::string WON_GANGS = "wonGangs";
    static inline const std::string WON_ALL_SQUARES = "wonAllSquares";
    static inline const std::string WON_AIRPORT = "wonAirport";
    static inline const std::string WON_CURE = "wonCure";
    static inline const std::string WON_SPRING = "wonSpring";
    static inline const std::string WON_CANNIBALISM = "wonCannibalism";
    static inline const std::string STARTED_AGAIN = "startedAgain";
    static inline const std::string RECLAIMED_BIG_GRAVEYARD = "reclaimedBigGraveyard";
    static inline const std::string LITTLEST_HOBO_LEFT = "littlestHoboLeft";
    static inline const std::string SHOT_TURRET = "shotTurret";
    static inline const std::string DEATH_DURING_ATTACK = "deathDuringAttack";
    static inline const std::string LEADER_DIES = "leaderDies";
    // In this order; the profile document writes them so.
    static inline const std::vector<std::string> ACHIEVEMENTS = {
        "wonGame",           "lostGame",          "allEndings",
        "wonImpossible",     "wonBeforeDay50",    "foundWeapon",
        "killed1000Zombies", "killed100kZombies", "reachedLevel10",
        "allTechs",          "wonConstitution",   "wonSelfish",
        "wonEmbrace",        "wonGangs",          "wonAllSquares",
        "wonAirport",        "wonCure",           "wonSpring",
        "wonCannibalism",    "startedAgain",      "reclaimedBigGraveyard",
        "littlestHoboLeft",  "shotTurret",        "deathDuringAttack",
        "leaderDies"};

    using ConnectedFunction = GameCenterInterface::ConnectedFunction;

    // Makes the interface. The inert one unless a test or a connected build
    // puts another in its place.
    static inline std::function<std::shared_ptr<GameCenterInterface>()> gameCenterClass;

    static void init(ConnectedFunction connected = nullptr, bool showErrors = true, bool force = false);
    static bool hasGameCenter();
    static bool isConnected();
    static void connect(ConnectedFunction connected = nullptr, bool showErrors = false, bool force = false);
    static void submitDaily();
    // Passed on while connected, else dropped; the profile's states stay as they are.
    static void achieve(const std::string& id, double percent = 100, bool resend = false);
    static void reportFinalScore(const std::string& difficulty, int score, const std::string& ending,
                                 bool afterConnect = false);
    static void showLeaderboard(const std::string& board = "HighScore", bool afterConnect = false);
    static void showAchievements(bool afterConnect = false);
    static void resetAchievements();
    static std::string playerAlias();
    static std::string getAchievementName(const std::string& id);

    // The interface made by init, or none before it.
    static std::shared_ptr<GameCenterInterface> gameCenterInterface();

    // No interface, the inert class (tests).
    static void reset();

private:
    static std::shared_ptr<GameCenterInterface> makeInterface();
};

}  // namespace haldrune
