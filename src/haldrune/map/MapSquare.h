#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/map/MapSquareType.h"

namespace haldrune {

class Mission;
class MapSquare;
using MissionPtr = std::shared_ptr<Mission>;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// One block of the city, on one cell or on two neighbouring cells.
class MapSquare : public std::enable_shared_from_this<MapSquare> {
public:
    static constexpr int PERMASAFE_DAY = 999;

    // Generation and the forest ring give the cell and the kind; the loader
    // gives everything, with loading set (no start contents are drawn).
    static MapSquarePtr make(int x, int y, const MapSquareTypePtr& type, bool loading = false,
                             int zombies = 0, int food = 0, int quenlos = 0, int equipment = 0,
                             bool fortified = false, bool scouted = false, bool mob = false,
                             int safeUntilDay = 0, int id = 0);

    MapSquare(int x, int y, MapSquareTypePtr type);

    const int xIndex;
    const int yIndex;
    int numFood = 0;
    int numQuenlos = 0;
    int numEquipment = 0;
    int safeUntilDay = 0;
    int squareId = 0;

    const MapSquareTypePtr& type() const { return type_; }
    void setType(const MapSquareTypePtr& type);
    int numZombies() const { return numZombies_; }
    // Never below 0.
    void setNumZombies(int zombies);
    bool isFortified() const { return isFortified_; }
    void setFortified(bool fortified);
    bool isScouted() const { return isScouted_; }
    void setScouted(bool scouted);
    bool hasZombieMob() const { return hasZombieMob_; }
    void setHasZombieMob(bool mob);
    bool hiddenUnderFog() const;
    void setHiddenUnderFog(bool hidden) { hiddenUnderFog_ = hidden; }
    bool isPermasafe() const { return safeUntilDay == PERMASAFE_DAY; }
    void setPermasafe(bool permasafe);

    bool isSafe() const;
    // The first unfinished mission of the fort on this square.
    MissionPtr mission() const;
    bool doubleSize() const { return type_->squaresWide > 1 || type_->squaresHigh > 1; }
    std::pair<int, int> coords() const { return {xIndex, yIndex}; }
    std::pair<int, int> secondCoords() const;
    const std::string& squareName() const { return type_->typeName; }

    bool adjacentTo(const MapSquarePtr& other) const;
    // Shuffled once, on the first read after the map has loaded.
    std::vector<MapSquarePtr> adjacentSquares();
    std::vector<MapSquarePtr> adjacentSquaresFortified();
    int distanceTo(const MapSquarePtr& other) const;
    int distanceFromFort();
    MapSquarePtr closestFortSquare();
    // Forgets the distance to the fort; it is computed again when next read.
    void clearDistanceCache();

    int surroundingThreatDanger();
    bool isFinalDefenses() const;

    // Redraws the square once it has a painter.
    void updateGraphics() {}

    std::string toString() const { return " " + std::to_string(numZombies_); }

private:
    MapSquareTypePtr type_;
    int numZombies_ = 0;
    bool isFortified_ = false;
    bool isScouted_ = false;
    bool hasZombieMob_ = false;
    bool hiddenUnderFog_ = true;
    int distanceFromFort_ = -1;
    std::weak_ptr<MapSquare> closestFortSquare_;
    // Squares own no squares: the map does.
    bool adjacentCached_ = false;
    std::vector<std::weak_ptr<MapSquare>> adjacentSquares_;

    void calculateDistanceFromFort();
};

}  // namespace haldrune
