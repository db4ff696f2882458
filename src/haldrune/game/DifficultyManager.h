#pragma once

#include <optional>
#include <string>
#include <vector>

namespace haldrune {

// The one table of tuning values that the rules read, filled by init() from
// the game's difficulty and map size, and the rules derived from it.
class DifficultyManager {
public:
    static inline const std::string MODE_EASY = "Pretty Easy";
    static inline const std::string MODE_NORMAL = "Kind of Tough";
    static inline const std::string MODE_HARD = "Challenging";
    static inline const std::string MODE_HARDER = "Seriously Hard";
    static inline const std::string MODE_NIGHTMARE = "Impossible";
    // Easiest first; the index ranks them.
    static inline const std::vector<std::string> DIFFICULTIES = {
        "Pretty Easy", "Kind of Tough", "Challenging", "Seriously Hard", "Impossible"};
    // The city grid's size keys, smallest first.
    static inline const std::vector<std::string> MAPSIZES = {"small", "typical", "big", "huge"};

    static inline std::string difficulty = "Kind of Tough";
    static inline std::string mapsize = "typical";
    static inline int defaultDay = 30;

    // By difficulty.
    static inline int startingFood = 0;
    static inline int startingMorale = 0;
    static inline int baseHouses = 0;
    static inline int housesPerSquare = 0;
    static inline int baseFoodPerFarm = 0;
    static inline std::vector<std::string> eventOptions;
    static inline int moraleCheckBonus = 0;
    static inline int maxZombiesPerSquare = 0;
    static inline int baseMaxDangerousZombies = 0;
    static inline double startingZombieMultiplier = 0;
    static inline int extraStartingZombies = 0;
    static inline int mobSpawnFrequency = 0;
    static inline double zombieAttackChance = 0;
    static inline double mobStrengthMultiplier = 0;
    static inline double lossMultiplier = 0;
    static inline double injuryChanceBase = 0;
    static inline double recruitmentChanceMultiplier = 0;
    static inline double scoreMultiplier = 0;
    static inline double baseFoundQuenloSkillMultiplier = 0;
    static inline int foodPerBody = 0;

    // By map size.
    static inline double mapsizeMultiplier = 0;
    static inline int neededSquares = 0;

    // By both.
    static inline int numStartingSquareQuenlos = 0;
    static inline int numStartingSquareFood = 0;
    static inline int numStartingSquareZombies = 0;
    static inline double zombieSpawnMultiplier = 0;
    static inline std::string difficultyAndSize;

    // Checks nothing: an unknown difficulty takes the hardest column, an
    // unknown map size multiplier 1 and goal 50.
    static void init(const std::string& difficulty, const std::string& mapsize);

    // The difficulty's extra starting survivors, added to the roster.
    static void addStartingQuenlos();

    static int foodPerFarm();
    static int maxDangerousZombies();
    // The day of the game in progress, or defaultDay without one.
    static int day();

    static std::string parseDifficulty(const std::optional<std::string>& text);
    static std::string getNextDifficulty(const std::optional<std::string>& text);
    // The rank of a difficulty text (0 to 4), -1 for any other text.
    static int rankOf(const std::string& difficulty);

    static std::string pickFoundQuenloSkill();
    static int pickFoundQuenloSkillValue();

    // Back to the values before the first init (tests).
    static void reset();
};

}  // namespace haldrune
