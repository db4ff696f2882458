#include "haldrune/map/MapSquare.h"

#include <algorithm>
#include <cstdlib>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionPostGuard.h"

namespace haldrune {

namespace {
bool mapLoaded() {
    return Context::map && Context::map->doneLoading;
}
}  // namespace

MapSquare::MapSquare(int x, int y, MapSquareTypePtr type) : xIndex(x), yIndex(y), type_(std::move(type)) {}

MapSquarePtr MapSquare::make(int x, int y, const MapSquareTypePtr& type, bool /*loading*/, int zombies,
                             int food, int quenlos, int equipment, bool fortified, bool scouted, bool mob,
                             int safeUntilDay, int id) {
    auto sq = std::make_shared<MapSquare>(x, y, type);
    sq->numZombies_ = zombies;
    sq->numFood = food;
    sq->numQuenlos = quenlos;
    sq->numEquipment = equipment;
    sq->setFortified(fortified);
    sq->isScouted_ = scouted;
    if (mob) sq->setHasZombieMob(true);
    sq->safeUntilDay = safeUntilDay;
    if (id == 0 && Context::fort) id = ++Context::fort->maxSquareId;
    sq->squareId = id;
    return sq;
}

void MapSquare::setType(const MapSquareTypePtr& type) {
    type_ = type;
    updateGraphics();
}

void MapSquare::setNumZombies(int zombies) {
    numZombies_ = std::max(0, zombies);
}

void MapSquare::setFortified(bool fortified) {
    isFortified_ = fortified;
    if (fortified) {
        numZombies_ = 0;
        numQuenlos = 0;
        numFood = 0;
        if (hasZombieMob_) {
            Utils::logError("Destroyed zombie mob by being fortified over");
            setHasZombieMob(false);
        }
        setScouted(true);
    }
    auto& fort = Context::fort;
    if (fort) {
        auto self = shared_from_this();
        if (fortified)
            Utils::addToVector(fort->fortifiedSquares, self);
        else
            Utils::removeFromVector(self, fort->fortifiedSquares);
    }
    // Every distance to the fort may have changed, this square's own included.
    if (Context::map)
        for (auto& sq : Context::map->allSquares)
            sq->clearDistanceCache();
    clearDistanceCache();
    if (mapLoaded()) {
        Context::map->recalculateFortWalls(shared_from_this());
        updateGraphics();
        if (fort) {
            int reclaimed = static_cast<int>(fort->fortifiedSquares.size());
            if (fort->getScore(Fort::SCORE_MAX_FORTIFIED) < reclaimed)
                fort->setScore(Fort::SCORE_MAX_FORTIFIED, reclaimed);
        }
    }
}

void MapSquare::setScouted(bool scouted) {
    if (scouted == isScouted_) return;
    isScouted_ = scouted;
}

void MapSquare::setHasZombieMob(bool mob) {
    if (mob == hasZombieMob_) return;
    auto& fort = Context::fort;
    auto self = shared_from_this();
    if (mob) {
        if (fort && fort->zombieMobSquare) {
            Utils::logError("tried to add zombie mob to " + toString() + " but already one on " +
                            fort->zombieMobSquare->toString() + ", cancelling add.");
            return;
        }
        if (isFortified_) {
            Utils::logError("Can't add a zombie mob to a fortified square.");
            return;
        }
        if (fort) fort->zombieMobSquare = self;
    } else if (fort) {
        if (fort->zombieMobSquare && fort->zombieMobSquare != self)
            Utils::logError("removed zombie mob from " + toString() + " but actually one on " +
                            fort->zombieMobSquare->toString() + ", continuing with remove.");
        else
            fort->zombieMobSquare = nullptr;
    }
    hasZombieMob_ = mob;
    if (mapLoaded()) updateGraphics();
}

bool MapSquare::hiddenUnderFog() const {
    if (Config::DISABLE_FOGOFWAR) return false;
    if (isFortified_ || isScouted_) return false;
    return hiddenUnderFog_;
}

void MapSquare::setPermasafe(bool permasafe) {
    if (permasafe)
        safeUntilDay = PERMASAFE_DAY;
    else
        safeUntilDay = Context::fort ? Context::fort->day : 0;
}

bool MapSquare::isSafe() const {
    if (mission()) return true;
    return Context::fort && safeUntilDay >= Context::fort->day;
}

MissionPtr MapSquare::mission() const {
    if (!Context::fort) return nullptr;
    for (auto& m : Context::fort->missions)
        if (!m->finished && m->square.get() == this) return m;
    return nullptr;
}

std::pair<int, int> MapSquare::secondCoords() const {
    if (type_->squaresWide == 2) return {xIndex + 1, yIndex};
    if (type_->squaresHigh == 2) return {xIndex, yIndex + 1};
    return {xIndex, yIndex};
}

namespace {
std::vector<std::pair<int, int>> cellsOf(const MapSquare& sq) {
    if (!sq.doubleSize()) return {sq.coords()};
    return {sq.coords(), sq.secondCoords()};
}
}  // namespace

bool MapSquare::adjacentTo(const MapSquarePtr& other) const {
    if (!other || other.get() == this) return false;
    for (auto& a : cellsOf(*this))
        for (auto& b : cellsOf(*other))
            if ((a.first == b.first && std::abs(a.second - b.second) == 1) ||
                (a.second == b.second && std::abs(a.first - b.first) == 1))
                return true;
    return false;
}

std::vector<MapSquarePtr> MapSquare::adjacentSquares() {
    if (!mapLoaded()) {
        Utils::logError("Can't get adjacentSquares before the map is done loading.");
        return {};
    }
    if (!adjacentCached_) {
        std::vector<MapSquarePtr> found;
        for (auto& sq : Context::map->allSquares)
            if (adjacentTo(sq)) found.push_back(sq);
        Utils::randomizeVector(found);
        adjacentSquares_.assign(found.begin(), found.end());
        adjacentCached_ = true;
    }
    std::vector<MapSquarePtr> out;
    for (auto& w : adjacentSquares_)
        if (auto sq = w.lock()) out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr> MapSquare::adjacentSquaresFortified() {
    std::vector<MapSquarePtr> out;
    for (auto& sq : adjacentSquares())
        if (sq->isFortified()) out.push_back(sq);
    return Map::sortSquaresByDanger(out);
}

int MapSquare::distanceTo(const MapSquarePtr& other) const {
    if (!other) {
        Utils::logError("null square in mapsquare.distanceTo ");
        return 99;
    }
    if (other.get() == this) return 0;
    int best = 99;
    for (auto& a : cellsOf(*this))
        for (auto& b : cellsOf(*other))
            best = std::min(best, std::abs(a.first - b.first) + std::abs(a.second - b.second));
    return best;
}

void MapSquare::calculateDistanceFromFort() {
    if (isFortified_) {
        distanceFromFort_ = 0;
        closestFortSquare_ = weak_from_this();
        return;
    }
    distanceFromFort_ = 99;
    closestFortSquare_.reset();
    if (!Context::fort) return;
    for (auto& sq : Context::fort->fortifiedSquares) {
        int d = distanceTo(sq);
        if (d < distanceFromFort_) {
            distanceFromFort_ = d;
            closestFortSquare_ = sq;
        }
    }
}

int MapSquare::distanceFromFort() {
    if (distanceFromFort_ == -1) calculateDistanceFromFort();
    return distanceFromFort_;
}

MapSquarePtr MapSquare::closestFortSquare() {
    if (distanceFromFort_ == -1 || closestFortSquare_.expired()) calculateDistanceFromFort();
    return closestFortSquare_.lock();
}

void MapSquare::clearDistanceCache() {
    distanceFromFort_ = -1;
    closestFortSquare_.reset();
}

int MapSquare::surroundingThreatDanger() {
    auto neighbours = adjacentSquares();
    int danger = 0;
    for (auto& sq : neighbours)
        danger += sq->numZombies();
    if (Context::fort && Context::fort->zombieMobSquare) {
        auto mob = Context::fort->zombieMobSquare;
        if (mob->closestFortSquare().get() == this)
            danger += 50;
        else if (Utils::vectorContains(neighbours, mob))
            danger += 25;
    }
    if (isFortified_ && type_->isDefensive()) danger -= 25;
    for (auto& sq : neighbours) {
        if (sq->isFortified() && sq->type()->isDefensive()) danger -= 10;
        if (std::dynamic_pointer_cast<MissionPostGuard>(sq->mission())) danger -= 10;
    }
    return danger;
}

bool MapSquare::isFinalDefenses() const {
    if (type_ != MapSquareType::police && type_ != MapSquareType::mallDefenses &&
        type_ != MapSquareType::allmartDefenses)
        return false;
    if (!Context::fort) return false;
    auto defenses = Context::fort->squaresWithProperty("defense");
    return defenses.size() == 1 && defenses[0].get() == this;
}

}  // namespace haldrune
