#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

// The profile of the person who plays, kept across games and runs: five
// settings, a user name, named stats and the state of each achievement.
// Once loaded, every change of a setting or stat is saved at once.
class Player {
public:
    static inline const std::string STAT_HIGHEST_SCORE = "highestScore";
    static inline const std::string STAT_BEST_WON_DIFFICULTY = "bestWonDifficulty";
    static inline const std::string STAT_ENDINGS_FOUND = "endingsFound";
    static inline const std::string STAT_CUMULATIVE_ZOMBIES_KILLED = "cumulativeZombiesKilled";
    static inline const std::string STAT_MAX_FORTIFIED = "maxFortified";
    static inline const std::string STAT_LAST_DIFFICULTY = "lastDifficulty";
    static inline const std::string STAT_LAST_CITY_SIZE = "lastCitySize";
    static inline const std::string STAT_LAST_SEASON = "lastSeason";
    static inline const std::string STAT_CLICKED_RATE = "clickedRateButton";
    static inline const std::string STAT_PROPER_SHUTDOWN = "properShutdown";
    static inline const std::string STAT_GAMECENTER_INITIALIZING = "gameCenterInitializing";
    static inline const std::string STAT_GAMECENTER_DISABLED = "gameCenterDisabled";
    static inline const std::string STAT_WINTER_DISABLED = "winterDisabled";
    static inline const std::string STAT_SMALLER_BUILDINGS = "smallerBuildings";
    static inline const std::string STAT_SHOW_HALDRUNE3 = "showHaldrune3";
    // In this order; the profile document writes them so.
    static inline const std::vector<std::string> STATS = {
        "highestScore",      "bestWonDifficulty", "endingsFound",           "cumulativeZombiesKilled",
        "maxFortified",      "lastDifficulty",    "lastCitySize",           "lastSeason",
        "clickedRateButton", "properShutdown",    "gameCenterInitializing", "gameCenterDisabled",
        "winterDisabled",    "smallerBuildings",  "showHaldrune3"};

    static constexpr int ACHIEVEMENT_NOT_EARNED = 0;
    static constexpr int ACHIEVEMENT_PENDING = 1;
    static constexpr int ACHIEVEMENT_AWARDED = 2;

    // True once the stored profile was read (or found missing). Until then
    // setters neither save nor start or stop anything.
    static bool doneLoading();
    // The very first run: the stored profile lacked the music setting.
    static bool firstPlay();
    static void setFirstPlay(bool first);

    static bool music();
    static void setMusic(bool on);
    static bool sound();
    static void setSound(bool on);
    static bool harshLanguage();
    static void setHarshLanguage(bool on);
    static bool tutorial();
    static void setTutorial(bool on);
    static bool showAttack();
    static void setShowAttack(bool on);
    static std::optional<std::string> username();
    // "null" is stored as the empty text.
    static void setUsername(const std::optional<std::string>& name);

    // A stat is a text, or unset. A name outside STATS logs and does nothing.
    static void setStat(const std::string& name, const std::string& value);
    static void setStat(const std::string& name, int64_t value);
    // The stored text; none when unset or unknown.
    static std::optional<std::string> getStat(const std::string& name);
    // The stat read as a whole number: 0 when unset, empty or not a number.
    static int64_t getStatNumber(const std::string& name);
    // Whether the stat holds the number n ("1" equals 1); unset equals nothing.
    static bool statEquals(const std::string& name, int64_t n);

    static bool hasWonGame();
    static bool hasWonImpossible();
    static bool hasLostGame();
    static bool hasAllEndings();

    // Stores awarded for a flag other than 0, pending for 0. Does not save.
    static void setAchievement(const std::string& id, int flag);
    static int getAchievement(const std::string& id);
    static void awardPendingAchievements();
    static void sendAllAchievements();
    // Forgets every state, in memory only.
    static void resetAchievements();

    // Ends loading: from now on changes are saved.
    static void loadComplete();

    // Back to a profile that was never loaded (tests).
    static void reset();

private:
    static void save();
    static bool isStat(const std::string& name);
};

}  // namespace haldrune
