#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/Date.h"
#include "haldrune/map/MapSquareGraphics.h"

namespace haldrune {

class MapSquare;
class MapSquareType;
class Mission;
class Equipment;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using MapSquareTypePtr = std::shared_ptr<MapSquareType>;
using MissionPtr = std::shared_ptr<Mission>;
using EquipmentPtr = std::shared_ptr<Equipment>;

// The fort-level state of the game in progress. Every derived value is
// computed afresh from the reclaimed squares, the missions and the roster.
class Fort {
public:
    static inline const Date DAY_ZERO = Date::of(2014, 3, 4);
    static constexpr int BUILDING_DEFENSE_BONUS = 15;
    static constexpr int BUILDING_MORALE_BONUS = 5;
    static constexpr int FERTILIZER_FOOD_BONUS = 1;
    static constexpr int MAX_FOOD = 9999;

    static inline const std::string SCORE_ZOMBIES_KILLED = "zombiesKilled";
    static inline const std::string SCORE_FOOD_PRODUCED = "foodProduced";
    static inline const std::string SCORE_MORALE_GAINED = "moraleGained";
    static inline const std::string SCORE_MISSIONS_COMPLETED = "missionsCompleted";
    static inline const std::string SCORE_MAX_FORTIFIED = "maxFortified";
    static inline const std::vector<std::string> SCORES = {SCORE_ZOMBIES_KILLED, SCORE_FOOD_PRODUCED,
                                                           SCORE_MORALE_GAINED, SCORE_MISSIONS_COMPLETED,
                                                           SCORE_MAX_FORTIFIED};

    // Class-wide calendar flags, set by FortUtils::calculateIsWinter.
    static inline bool isEndOfWinter = false;
    static inline bool isFirstDayOfSpring = false;
    // The season flag the square drawing keeps.
    static inline const bool& isWinter = MapSquareGraphics::isWinter;
    // Scales the survivors' share of the defence.
    static double fortDefenseMultiplier();

    // Makes a new, empty roster and closes the out-of-game screens.
    Fort();

    std::string cityName = "unknown";
    int day = 1;
    int startDay = 0;
    std::string difficulty = "Kind of Tough";
    std::string mapsize = "typical";
    bool rioting = false;
    bool riotingCelebrating = false;
    MapSquarePtr zombieMobSquare;
    std::vector<MapSquarePtr> fortifiedSquares;
    std::vector<MissionPtr> missions;
    std::vector<EquipmentPtr> equipment;
    std::map<std::string, int> techProgress;
    std::vector<std::string> seenTutorialMessages;
    std::map<std::string, int> plotEventDays;
    int maxSquareId = 0;
    int maxMissionId = 0;
    int maxQuenloId = 1;

    // Clamped to 0..MAX_FOOD; once the map has loaded every rise counts as
    // food produced.
    int numFood() const { return numFood_; }
    void setNumFood(int food);
    // Reading lifts a stored value below the church-and-bar floor to it.
    int morale();
    void setMorale(int morale);

    int moraleBuildingBonus() const;
    int numHouses() const;
    int numSquareChunks() const;
    int defenseBuildingBonus() const;
    int defenseIdleQuenlosBonus() const;
    int defenseActiveGuardBonus() const;
    int defenseValue() const;
    int numFarms() const;
    int numHospitals() const;
    int numFarmersBonusFood() const;
    int foodPlusPerTurn() const;
    int foodMinusPerTurn() const;
    int foodChangePerTurn() const { return foodPlusPerTurn() - foodMinusPerTurn(); }
    std::vector<MapSquarePtr> upgradeableSquares() const;
    bool inEndgame() const;
    MissionPtr endgameMission() const;
    MissionPtr randomFinishableMission() const;
    bool hasAllTech() const;
    bool lostTheGame() const;

    std::vector<MapSquarePtr> squaresOfType(const std::vector<MapSquareTypePtr>& types) const;
    template <class... T>
    std::vector<MapSquarePtr> squaresOfType(const MapSquareTypePtr& type, const T&... more) const {
        return squaresOfType(std::vector<MapSquareTypePtr>{type, more...});
    }
    std::vector<MapSquarePtr> squaresWithProperty(const std::string& key) const;
    bool hasTech(const std::string& name) const;
    bool hasPlot(const std::string& key) const;
    void addPlot(const std::string& key);
    int daysSincePlot(const std::string& key) const;
    // Whether an unfinished mission of that kind (or one built on it) runs.
    template <class Kind>
    bool hasMission() const;

    int getScore(const std::string& key) const;
    void setScore(const std::string& key, int value);
    void addScore(const std::string& key, int amount);

    // The calendar date of a game day (today for 0).
    Date getDate(int day = 0) const { return DAY_ZERO.addDays(startDay + (day == 0 ? this->day : day)); }

    std::string toString() const;

    // The class-wide calendar flags back to their first values (tests).
    static void reset();

private:
    int numFood_ = 0;
    int morale_ = 0;
    std::map<std::string, int> scores_;
};

}  // namespace haldrune

#include "haldrune/mission/Mission.h"

namespace haldrune {

template <class Kind>
bool Fort::hasMission() const {
    for (auto& m : missions)
        if (!m->finished && dynamic_cast<const Kind*>(m.get())) return true;
    return false;
}

}  // namespace haldrune
