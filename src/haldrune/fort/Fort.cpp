/*
 * Keeps the state of one game within its limits and derives food, morale, housing and defence from
 * it. The derived figures filter fortifiedSquares through squaresOfType and squaresWithProperty,
 * then add what missions and the roster give. FoodManager reads the daily gain and need from here
 * and writes the stock back through setNumFood, which also feeds the score. The roster sits in
 * Context, not in the Fort, so the methods that count survivors check it for null.
 */
#include "haldrune/fort/Fort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPostFarm.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

// Construction reaches beyond the object: it replaces the global roster, so making a Fort during a
// game detaches that game's survivors from Context.
Fort::Fort() {
    day = 1;
    Context::quenloManager = std::make_shared<QuenloManager>();
    if (Context::gui) Context::gui->guiMain->destroyMenus();
}

double Fort::fortDefenseMultiplier() {
    // Gives 0.75 without the antivenom and 1.0 with it. Being static, it asks the fort in Context,
    // not the one whose defence is being worked out.
    double m = 0.75;
    if (Context::fort && Context::fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM)) m += 0.25;
    return m;
}

void Fort::reset() {
    isEndOfWinter = false;
    isFirstDayOfSpring = false;
}

namespace {
const platform::ResetRegistrar registered("Fort", &Fort::reset);
}  // namespace

// ---- stored values -------------------------------------------------------------------------------

void Fort::setNumFood(int food) {
    // The old stock is kept to measure the rise after clamping: adding 20 to 9990 stores 9999 and
    // scores 9.
    int old = numFood_;
    numFood_ = std::clamp(food, 0, MAX_FOOD);
    // Food set while a game is being created or loaded is no produce.
    if (Context::map && Context::map->doneLoading && numFood_ > old)
        addScore(SCORE_FOOD_PRODUCED, numFood_ - old);
}

// Not const, because it may write the floor back. The floor moves with the reclaimed squares while
// morale_ does not: with three church or bar squares it is 15, so a stored 10 is logged and
// becomes 15.
int Fort::morale() {
    int floor = moraleBuildingBonus();
    if (morale_ < floor) {
        Utils::logError("Morale was lower than building bonus: ", morale_, floor);
        morale_ = floor;
    }
    return std::clamp(morale_, 0, 100);
}

// Once the constitution plot is recorded, whatever value is passed becomes 100.
void Fort::setMorale(int morale) {
    if (hasPlot(PlotConstitution::WIN_CONSTITUTION))
        morale_ = 100;
    else
        morale_ = std::clamp(morale, moraleBuildingBonus(), 100);
}

// ---- derived values ----------------------------------------------------------------------------------

int Fort::moraleBuildingBonus() const {
    int n = static_cast<int>(squaresWithProperty("morale").size());
    // The upper limit also serves setMorale, whose std::clamp needs a lower bound of at most 100;
    // 21 such squares would otherwise give 105.
    return std::clamp(BUILDING_MORALE_BONUS * n, 0, 100);
}

int Fort::numHouses() const {
    if (Config::CRAZY_EASY) return 666;
    int n = static_cast<int>(squaresWithProperty("houses").size());
    // The base houses are added once, whether or not any housing square is held.
    return n * DifficultyManager::housesPerSquare + DifficultyManager::baseHouses;
}

int Fort::numSquareChunks() const {
    int n = 0;
    for (auto& sq : fortifiedSquares)
        n += sq->doubleSize() ? 2 : 1;
    return n;
}

int Fort::defenseBuildingBonus() const {
    return BUILDING_DEFENSE_BONUS * static_cast<int>(squaresWithProperty("defense").size());
}

int Fort::defenseIdleQuenlosBonus() const {
    if (!Context::quenloManager) return 0;
    // Each survivor share is cut to a whole number by itself. At 0.75, idle and guard values of 5
    // and 5 give 3 + 3 = 6, not 7.
    return static_cast<int>(QuenloManager::getDefenseValue(Context::quenloManager->idleQuenlos()) *
                            fortDefenseMultiplier());
}

int Fort::defenseActiveGuardBonus() const {
    if (!Context::quenloManager) return 0;
    return static_cast<int>(QuenloManager::getDefenseValue(Context::quenloManager->activeGuardDutyQuenlos()) *
                            fortDefenseMultiplier());
}

int Fort::defenseValue() const {
    return std::max(0, defenseBuildingBonus() + defenseIdleQuenlosBonus() + defenseActiveGuardBonus());
}

// A tall farm counts as two, so three plain farms and one tall one give 5.
// squaresWithProperty("farm") would list only four squares.
int Fort::numFarms() const {
    return static_cast<int>(squaresOfType(MapSquareType::farm).size() +
                            2 * squaresOfType(MapSquareType::farmTall).size());
}

int Fort::numHospitals() const {
    return static_cast<int>(squaresOfType(MapSquareType::hospital).size());
}

int Fort::numFarmersBonusFood() const {
    int food = 0;
    for (auto& m : missions)
        if (auto farm = std::dynamic_pointer_cast<MissionPostFarm>(m); farm && !farm->finished)
            food += farm->bonusFood();
    return food;
}

int Fort::foodPlusPerTurn() const {
    return numFarms() * DifficultyManager::foodPerFarm() + numFarmersBonusFood();
}

// Each living survivor needs one food. FoodManager::startFood takes this sum as the day's debt.
int Fort::foodMinusPerTurn() const {
    int living = Context::quenloManager ? Context::quenloManager->numLivingQuenlos() : 0;
    return living + PlotSelfish::extraFoodEatenPerTurn();
}

std::vector<MapSquarePtr> Fort::upgradeableSquares() const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : fortifiedSquares)
        if (!sq->mission() && Utils::vectorContains(MapSquareType::USELESS_UPGRADEABLE_TYPES, sq->type()))
            out.push_back(sq);
    return out;
}

bool Fort::inEndgame() const {
    return endgameMission() ? true : isEndOfWinter;
}

MissionPtr Fort::endgameMission() const {
    for (auto& m : missions)
        if (m->isWinMission() && !m->finished) return m;
    return nullptr;
}

// Null when no mission qualifies, so the result must be checked before use.
MissionPtr Fort::randomFinishableMission() const {
    std::vector<MissionPtr> pool;
    for (auto& m : missions)
        if (!m->finished && m->isFinishable && !std::dynamic_pointer_cast<MissionRecovery>(m))
            pool.push_back(m);
    return Utils::pickRandom(pool).value_or(nullptr);
}

// The cure is left out, so this can be true while it is still unfinished.
bool Fort::hasAllTech() const {
    for (auto& tech : MissionTech::TECH_TYPES)
        if (tech != MissionTech::TECH_CURE && !hasTech(tech)) return false;
    return true;
}

// Needs at least two survivors who are alive, uninjured and hurtable, and at least two squares
// that are not permasafe. Five living with four injured leaves one, which loses. A missing roster
// counts as nobody able.
bool Fort::lostTheGame() const {
    int able = 0;
    if (Context::quenloManager)
        for (auto& q : Context::quenloManager->livingQuenlos)
            if (!q->dead() && !q->isInjured() && !q->isUnhurtable()) ++able;
    int unsafe = 0;
    for (auto& sq : fortifiedSquares)
        if (!sq->isPermasafe()) ++unsafe;
    return able < 2 || unsafe < 2;
}

// ---- queries and updates -------------------------------------------------------------------------------

std::vector<MapSquarePtr> Fort::squaresOfType(const std::vector<MapSquareTypePtr>& types) const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : fortifiedSquares)
        if (Utils::vectorContains(types, sq->type())) out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr> Fort::squaresWithProperty(const std::string& key) const {
    std::vector<MapSquareTypePtr> types;
    if (key == "farm")
        types = {MapSquareType::farm, MapSquareType::farmTall};
    else if (key == "houses")
        types = {MapSquareType::burbs, MapSquareType::trailerpark, MapSquareType::apartment,
                 MapSquareType::motel};
    else if (key == "defense")
        types = MapSquareType::DEFENSE_TYPES;
    else if (key == "morale")
        types = {MapSquareType::church, MapSquareType::bar};
    else {
        Utils::logError("ERROR - unknown property in squaresWithProperty: " + key);
        return {};
    }
    // The squares come grouped by type, not in fortifiedSquares order. A type listed twice would
    // have its squares counted twice.
    std::vector<MapSquarePtr> out;
    for (auto& type : types)
        for (auto& sq : squaresOfType(type))
            out.push_back(sq);
    return out;
}

bool Fort::hasTech(const std::string& name) const {
    auto it = techProgress.find(name);
    return it != techProgress.end() && it->second == 100;
}

bool Fort::hasPlot(const std::string& key) const {
    auto it = plotEventDays.find(key);
    // A stored 0 means the same as no entry, which works because days count from 1.
    return it != plotEventDays.end() && it->second != 0;
}

void Fort::addPlot(const std::string& key) {
    // A repeated plot overwrites its day, so daysSincePlot counts from the latest one.
    plotEventDays[key] = day;
}

// Gives -1 for a plot that has not happened and 0 for one of today; a plot of day 5 asked about on
// day 8 gives 3.
int Fort::daysSincePlot(const std::string& key) const {
    if (!hasPlot(key)) return -1;
    return day - plotEventDays.at(key);
}

int Fort::getScore(const std::string& key) const {
    if (!Utils::vectorContains(SCORES, key)) {
        Utils::logError("Unknown score in Fort.getScore: " + key);
        return 0;
    }
    auto it = scores_.find(key);
    return it == scores_.end() ? 0 : it->second;
}

void Fort::setScore(const std::string& key, int value) {
    if (!Utils::vectorContains(SCORES, key)) {
        Utils::logError("Unknown score in Fort.setScore: " + key);
        return;
    }
    scores_[key] = value;
}

// An unknown key changes nothing: getScore logs it and gives 0, then setScore logs it again and
// returns.
void Fort::addScore(const std::string& key, int amount) {
    // Scores only grow in play; a long game stops at the int range, never wraps.
    const int64_t sum = int64_t{getScore(key)} + amount;
    setScore(key, static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max())));
}

std::string Fort::toString() const {
    // Prints the stored morale without the floor that morale() applies, so the two can differ.
    return "Fort[name=" + cityName + ", food=" + std::to_string(numFood_) +
           ", morale=" + std::to_string(morale_) + ", day=" + std::to_string(day) + "]";
}

}  // namespace haldrune
