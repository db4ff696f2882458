#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/container.h"

namespace haldrune {

class MapSquare;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// The city grid and its display: W x W city cells framed by a ring of
// forest cells, coordinates 0 to W + 1.
class Map : public platform::Container {
public:
    static inline const std::vector<std::string> MAPSIZES = {"small", "typical", "big", "huge"};

    // W, from the fort's map size (10 without a fort or for an unknown size).
    static int squaresWide();
    static int squaresHigh() { return squaresWide(); }

    std::vector<MapSquarePtr> allSquares;
    int numFortifyableSquares = 0;
    // Until the map is finished squares are not drawn, neighbour lookups are
    // refused and food gains are no produce.
    bool doneLoading = false;

    MapSquarePtr getMapsquare(int x, int y);
    void addSquare(const MapSquarePtr& square);
    void loadComplete();

    std::vector<MapSquarePtr> unfortifiedSquares() const;
    std::vector<MapSquarePtr> fortAdjacentSquares() const;
    // The sources of a night attack.
    std::vector<MapSquarePtr> attackingSquares() const;
    // In place: the final defence square last, safe squares after unsafe
    // ones, otherwise the most endangered first.
    static std::vector<MapSquarePtr>& sortSquaresByDanger(std::vector<MapSquarePtr>& squares);

    void forceUpdateGraphics();
    void recalculateFortWalls(const MapSquarePtr& square = nullptr);

private:
    std::vector<std::vector<MapSquarePtr>> grid_;
    void setCell(int x, int y, const MapSquarePtr& square);
};

}  // namespace haldrune
