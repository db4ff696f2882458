#include "haldrune/map/Map.h"

#include <algorithm>
#include <tuple>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

int Map::squaresWide() {
    if (!Context::fort) {
        Utils::logError("can't get squares wide before fort is set.");
        return 10;
    }
    const std::string& size = Context::fort->mapsize;
    if (size == "small") return 8;
    if (size == "typical") return 10;
    if (size == "big") return 12;
    if (size == "huge") return 16;
    Utils::log("Unknown mapsize: " + size);
    return 10;
}

MapSquarePtr Map::getMapsquare(int x, int y) {
    if (grid_.empty()) {
        int cells = squaresWide() + 2;
        grid_.assign(static_cast<size_t>(cells), std::vector<MapSquarePtr>(static_cast<size_t>(cells)));
    }
    int last = static_cast<int>(grid_.size()) - 1;
    if (x < 0 || y < 0 || x > last || y > last) return nullptr;
    return grid_[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

void Map::setCell(int x, int y, const MapSquarePtr& square) {
    grid_[static_cast<size_t>(x)][static_cast<size_t>(y)] = square;
}

void Map::addSquare(const MapSquarePtr& square) {
    int x = square->xIndex, y = square->yIndex;
    if (auto there = getMapsquare(x, y)) {
        Utils::log("there is already a square at " + std::to_string(x) + "," + std::to_string(y) + " (" +
                   std::to_string(there->squareId) + "), ignoring the new one (" +
                   std::to_string(square->squareId) + ")");
        return;
    }
    if (x < 0 || y < 0 || x >= static_cast<int>(grid_.size()) || y >= static_cast<int>(grid_.size())) {
        Utils::logError("Square is outside the map: " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    setCell(x, y, square);
    allSquares.push_back(square);
    if (square->type() != MapSquareType::outside) ++numFortifyableSquares;

    auto fill = [&](int sx, int sy) {
        if (auto displaced = getMapsquare(sx, sy)) {
            Utils::log("there is already a square at " + std::to_string(sx) + "," + std::to_string(sy) +
                       ", removing it (" + std::to_string(displaced->squareId) + ")");
            displaced->setFortified(false);
            Utils::removeFromVector(displaced, allSquares);
            if (displaced->type() != MapSquareType::outside) --numFortifyableSquares;
        }
        setCell(sx, sy, square);
    };
    int w = squaresWide();
    if (square->type()->squaresWide == 2) {
        if (x == w)
            Utils::logError("Doublewide square is hanging off the edge: ", square);
        else
            fill(x + 1, y);
    }
    if (square->type()->squaresHigh == 2) {
        if (y == w)
            Utils::logError("Doublewide square is hanging off the edge: ", square);
        else
            fill(x, y + 1);
    }
}

void Map::loadComplete() {
    if (Context::gui) Context::gui->setMap(shared_from_this());
}

std::vector<MapSquarePtr> Map::unfortifiedSquares() const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : allSquares)
        if (!sq->isFortified()) out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr> Map::fortAdjacentSquares() const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : allSquares)
        if (!sq->isFortified() && sq->distanceFromFort() == 1) out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr> Map::attackingSquares() const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : fortAdjacentSquares())
        if (sq->numZombies() > 0 && !sq->type()->isPlotSquare()) out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr>& Map::sortSquaresByDanger(std::vector<MapSquarePtr>& squares) {
    // Each key is read once, in list order, so that no first read of a
    // square's neighbours (a shuffle) happens inside the sort.
    std::vector<std::tuple<bool, bool, int, MapSquarePtr>> keyed;
    keyed.reserve(squares.size());
    for (auto& sq : squares) {
        bool finalDefenses = sq->isFinalDefenses();
        bool safe = sq->isSafe();
        keyed.emplace_back(finalDefenses, safe, -sq->surroundingThreatDanger(), sq);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (size_t i = 0; i < squares.size(); ++i)
        squares[i] = std::get<3>(keyed[i]);
    return squares;
}

void Map::forceUpdateGraphics() {
    if (!doneLoading) return;
    for (auto& sq : allSquares)
        sq->updateGraphics();
}

void Map::recalculateFortWalls(const MapSquarePtr& square) {
    if (!square) return;
    square->updateGraphics();
    for (auto& sq : square->adjacentSquares())
        sq->updateGraphics();
}

}  // namespace haldrune
