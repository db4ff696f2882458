#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "haldrune/map/MapSquareType.h"
#include "platform/display/bitmap.h"
#include "platform/display/container.h"
#include "platform/display/geom.h"

namespace haldrune {

class Mission;
class MapSquare;
using MissionPtr = std::shared_ptr<Mission>;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// One block of the city, on one cell or on two neighbouring cells. The
// square is model state; its picture on the map is a container of its own
// (gfx), placed at the square's anchor and redrawn by the square drawing.
class MapSquare : public std::enable_shared_from_this<MapSquare> {
public:
    static constexpr int PERMASAFE_DAY = 999;
    // Picture size and diamond geometry in design units, at the map scale.
    static double WIDTH();
    static double HEIGHT();
    static double EDGE_LENGTH();
    static constexpr double SLOPE = 132.0 / 242.0;
    static constexpr int FOOD_SOME = 1;
    static constexpr int FOOD_LOTS = 15;
    static constexpr int THREAT_LEVEL_LIMITS[4] = {4, 7, 15, 40};
    static constexpr int EVIL_GLOW_THRESHOLD = 7;
    // A second tap within this time of an accepted one is ignored.
    static constexpr int TAP_LOCK_MS = 500;

    // What waits for the player to tap this square as its target: an instant
    // tower action. The square only points at it: the action holds its marked
    // squares, and whoever runs the action keeps it alive meanwhile.
    class InstantTarget {
    public:
        virtual ~InstantTarget() = default;
        virtual void squareClicked(const MapSquarePtr& square) = 0;
    };

    // Generation and the forest ring give the cell and the kind; the loader
    // gives everything, with loading set (no start contents are drawn).
    static MapSquarePtr make(int x, int y, const MapSquareTypePtr& type, bool loading = false,
                             int zombies = 0, int food = 0, int quenlos = 0, int equipment = 0,
                             bool fortified = false, bool scouted = false, bool mob = false,
                             int safeUntilDay = 0, int id = 0);

    // Use make: the picture and its touch handler need shared ownership.
    MapSquare(int x, int y, MapSquareTypePtr type);

    const int xIndex;
    const int yIndex;
    int numFood = 0;
    int numQuenlos = 0;
    int numEquipment = 0;
    int safeUntilDay = 0;
    int squareId = 0;
    // Owned by the square drawing: the square's pictures in the map's fog
    // layer, on its first and second cell.
    platform::BitmapPtr fogBitmap;
    platform::BitmapPtr fogBitmap2;

    const MapSquareTypePtr& type() const { return type_; }
    // Redraws the square.
    void setType(const MapSquareTypePtr& type);
    int numZombies() const { return numZombies_; }
    // Never below 0.
    void setNumZombies(int zombies);
    bool isFortified() const { return isFortified_; }
    void setFortified(bool fortified);
    bool isScouted() const { return isScouted_; }
    // Once the map has loaded, lifts the fog around the square.
    void setScouted(bool scouted);
    bool hasZombieMob() const { return hasZombieMob_; }
    void setHasZombieMob(bool mob);
    bool hiddenUnderFog() const;
    void setHiddenUnderFog(bool hidden) { hiddenUnderFog_ = hidden; }
    bool isPermasafe() const { return safeUntilDay == PERMASAFE_DAY; }
    void setPermasafe(bool permasafe);
    std::shared_ptr<InstantTarget> missionInstant() const { return missionInstant_.lock(); }
    // Redraws the square.
    void setMissionInstant(const std::shared_ptr<InstantTarget>& target);

    bool isSafe() const;
    // The first unfinished mission of the fort on this square.
    MissionPtr mission() const;
    bool doubleSize() const { return type_->doubleSize(); }
    std::pair<int, int> coords() const { return {xIndex, yIndex}; }
    std::pair<int, int> secondCoords() const;
    // The picture's anchor in the map's coordinates, and the anchor the
    // second cell would have.
    platform::Point location() const;
    platform::Point secondLocation() const;
    // The anchor in stage coordinates.
    platform::Point globalCoords() const;
    const std::string& squareName() const { return type_->typeName; }
    // The part of the square panel's threat gauge: "mob", "fortified" or
    // "level1" to "level5".
    std::string threatLevelCategory() const;
    // "none", "some" or "lots".
    std::string foodLevelText() const;

    bool adjacentTo(const MapSquarePtr& other) const;
    bool kittycornerTo(const MapSquarePtr& other) const;
    // Shuffled once, on the first read after the map has loaded.
    std::vector<MapSquarePtr> adjacentSquares();
    // The same squares in the same order, one by one without a list.
    template <class Visit>
    void forEachAdjacent(Visit&& visit) {
        if (!drawAdjacent()) return;
        for (auto& w : adjacentSquares_)
            if (auto sq = w.lock()) visit(static_cast<const MapSquare&>(*sq));
    }
    // Their cells, in the same order, without taking hold of each square
    // (the save writes them all).
    template <class Visit>
    void forEachAdjacentCell(Visit&& visit) {
        if (!drawAdjacent()) return;
        for (size_t i = 0; i < adjacentSquares_.size(); ++i)
            if (!adjacentSquares_[i].expired()) visit(adjacentCells_[i].first, adjacentCells_[i].second);
    }
    std::vector<MapSquarePtr> kittycornerSquares();
    // Saved games: whether the neighbours' order has been drawn, and setting
    // it to a saved order instead of drawing it. False, changing nothing,
    // unless the order holds exactly the squares adjacentSquares would find.
    bool adjacentKnown() const { return adjacentCached_; }
    bool restoreAdjacentOrder(const std::vector<MapSquarePtr>& order);
    std::vector<MapSquarePtr> adjacentSquaresFortified();
    // The squares within r steps of the first cell (a two-cell square once
    // per cell).
    std::vector<MapSquarePtr> getNearbySquares(int r) const;
    int distanceTo(const MapSquarePtr& other) const;
    int distanceFromFort();
    MapSquarePtr closestFortSquare();
    // Forgets the distance to the fort; it is computed again when next read.
    void clearDistanceCache();
    // The fort grew by `added`, now last of its squares: a known distance
    // stays or becomes the one to it, as computing it afresh would give.
    void fortSquareAppended(const MapSquarePtr& added);

    int surroundingThreatDanger();
    bool isFinalDefenses() const;
    // In a pocket enclosed by the fort whose every square touches the fort.
    bool surroundedByFort();

    const platform::ContainerPtr& gfx() const { return gfx_; }
    // Repaints the picture, once the map has loaded: before the map is next
    // drawn or looked at, once however often it is asked for (Map::requestGraphics).
    void updateGraphics();
    // Repaints it now.
    void drawGraphics();
    // A tap on the square: the square panel, a tower action's target or a
    // tutorial message.
    void clicked();
    bool tapLocked() const { return tapLocked_; }

    // A blank, then the zombies.
    std::string toString() const {
        std::string s(1, ' ');
        return s.append(std::to_string(numZombies_));
    }

private:
    MapSquareTypePtr type_;
    int numZombies_ = 0;
    bool isFortified_ = false;
    bool isScouted_ = false;
    bool hasZombieMob_ = false;
    bool hiddenUnderFog_ = true;
    bool tapLocked_ = false;
    std::weak_ptr<InstantTarget> missionInstant_;
    int distanceFromFort_ = -1;
    std::weak_ptr<MapSquare> closestFortSquare_;
    // Squares own no squares: the map does.
    bool adjacentCached_ = false;
    std::vector<std::weak_ptr<MapSquare>> adjacentSquares_;
    std::vector<std::pair<int, int>> adjacentCells_;  // the cells of adjacentSquares_
    bool kittycornerCached_ = false;
    std::vector<std::weak_ptr<MapSquare>> kittycornerSquares_;
    platform::ContainerPtr gfx_;
    bool graphicsPending_ = false;
    friend class Map;

    void calculateDistanceFromFort();
    // Finds and shuffles the neighbours, the first time only; false (and
    // logged) before the map has loaded.
    bool drawAdjacent();
    void setAdjacent(const std::vector<MapSquarePtr>& squares);
    void touchUp(platform::Event& e);
    void askForTutorial();
};

}  // namespace haldrune
