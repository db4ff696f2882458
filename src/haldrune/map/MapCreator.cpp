/*
 * Builds a random city into the map held by Context, then tunes its contents. A fixed block of
 * four squares goes down in the middle, the landmarks follow at random positions within set bands,
 * and a row-by-row pass fills the free cells with drawn kinds. The last step adds up what the
 * squares hold and shifts it towards the DifficultyManager totals, so it has to run after the grid
 * is full.
 */
#include "haldrune/map/MapCreator.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

namespace {

constexpr int MAX_DRAWS = 100;

// choices.front() is evaluated even when pickRandom returns a value, so the list must hold at
// least one entry.
int pick(std::vector<int> choices) {
    return Utils::pickRandom(choices).value_or(choices.front());
}

void place(Map& map, const MapSquareTypePtr& type, int x, int y) {
    map.addSquare(MapSquare::make(x, y, type));
}

bool taken(Map& map, int x, int y) {
    return map.getMapsquare(x, y) != nullptr;
}

// Looks left, up, up-left and up-right: the fill runs row by row from the left, so these are the
// neighbours it has already passed.
bool sameKindAround(Map& map, const MapSquareTypePtr& type, int x, int y) {
    for (auto [nx, ny] : {std::pair{x - 1, y}, {x, y - 1}, {x - 1, y - 1}, {x + 1, y - 1}})
        if (auto sq = map.getMapsquare(nx, ny); sq && sq->type() == type) return true;
    return false;
}

MapSquareTypePtr drawKind(Map& map, int x, int y, int w, int cx, int cy) {
    // With w = 10 the start block covers columns and rows 5 and 6, so this matches columns 4 and 7
    // and rows 4 and 7 over their whole length, not just the cells touching the block.
    bool zoneLine = x == cx - 2 || x == cx + 1 || y == cy - 2 || y == cy + 1;
    MapSquareTypePtr type;
    for (int draw = 0; draw < MAX_DRAWS; ++draw) {
        type = MapSquareType::getRandom(x >= cx);
        if (zoneLine && !type->isStartingZone()) continue;
        bool wide = type->squaresWide == 2, high = type->squaresHigh == 2;
        // A two-cell kind extends to the right or down, so in the last column or row its second
        // cell would fall off the grid.
        if ((high && y == w) || (wide && x == w)) continue;
        if ((wide && taken(map, x + 1, y)) || (high && taken(map, x, y + 1))) continue;
        bool mayRepeat =
            type == MapSquareType::park || type == MapSquareType::burbs || type == MapSquareType::farm;
        if (!mayRepeat && sameKindAround(map, type, x, y)) continue;
        return type;
    }
    // The last draw stands: the grid sorts out a two-cell kind that does not fit.
    return type;
}

}  // namespace

void MapCreator::createRandomMap() {
    if (!Context::map) throw std::runtime_error("no map to generate the city into");
    Map& map = *Context::map;
    const int w = Map::squaresWide();
    const int half = w / 2;  // whole squares
    const int cx = w / 2 + 1, cy = w / 2 + 1;

    place(map, MapSquareType::police, cx, cy);
    place(map, MapSquareType::burbs, cx - 1, cy);
    place(map, MapSquareType::apartment, cx, cy - 1);
    place(map, MapSquareType::farm, cx - 1, cy - 1);

    int x = 0, y = 0;
    if (Utils::getRandChance(1, 2)) {
        x = w - 1;
        y = Utils::getRandomInt(1, w);
    } else {
        x = Utils::getRandomInt(half + 3, w - 1);
        y = pick({1, 2, w - 1, w});
    }
    // Placed without a taken test: with w = 10 the column is 8 or 9, clear of the start block in 5
    // and 6.
    place(map, MapSquareType::cityHall, x, y);

    if (Utils::getRandChance(1, 2)) {
        x = 1;
        y = Utils::getRandomInt(1, w);
    } else {
        x = Utils::getRandomInt(1, half - 1);
        y = pick({1, 2, w - 1, w});
    }
    place(map, MapSquareType::bigGraveyard, x, y);

    // The cell at y + 1 is tested too, and y goes no higher than w - 1 so that this cell is still
    // on the grid.
    do {
        if (Utils::getRandChance(1, 2)) {
            x = 1;
            y = Utils::getRandomInt(2, w - 1);
        } else {
            x = Utils::getRandomInt(1, half - 1);
            y = pick({1, 2, w - 2, w - 1});
        }
    } while (taken(map, x, y) || taken(map, x, y + 1));
    place(map, MapSquareType::airport, x, y);

    do {
        x = Utils::getRandomInt(cx - 3, cx + 2);
        y = pick({cy - 3, cy - 4});
    } while (taken(map, x, y));
    place(map, MapSquareType::subway, x, y);

    do {
        x = pick({2, 3, w - 1, w - 2});
        y = pick({w - 1, w});
    } while (taken(map, x, y));
    place(map, MapSquareType::subway, x, y);

    x = cx + 3;
    do {
        y = Utils::getRandomInt(cy - 3, cy + 3);
    } while (taken(map, x, y));
    place(map, MapSquareType::bank, x, y);

    for (y = 1; y <= w; ++y)
        for (x = 1; x <= w; ++x)
            if (!taken(map, x, y)) place(map, drawKind(map, x, y, w, cx, cy), x, y);

    standardizeValues();
}

void MapCreator::standardizeValues() {
    auto& squares = Context::map->allSquares;
    int quenlos = 0, zombies = 0, food = 0;
    for (auto& sq : squares) {
        quenlos += sq->numQuenlos;
        zombies += sq->numZombies();
        food += sq->numFood;
    }
    int quenloDiff = DifficultyManager::numStartingSquareQuenlos - quenlos;
    int zombieDiff = DifficultyManager::numStartingSquareZombies - zombies;
    int foodDiff = DifficultyManager::numStartingSquareFood - food;

    std::vector<MapSquarePtr> homes;
    for (auto& sq : squares)
        if (sq->type()->canHasQuenlos()) homes.push_back(sq);
    Utils::randomizeVector(homes);
    // One pass changes a home by at most one. A gap of 3 is closed by the first three homes with
    // room; a gap wider than the homes can absorb stays partly open.
    for (auto& sq : homes) {
        if (quenloDiff == 0) break;
        if (quenloDiff < 0 && sq->numQuenlos >= 1) {
            --sq->numQuenlos;
            ++quenloDiff;
        } else if (quenloDiff > 0 && sq->numQuenlos < 2) {
            ++sq->numQuenlos;
            --quenloDiff;
        }
    }

    // The factor equals target / total: 200 zombies against a target of 150 give 0.75, and a
    // square of 10 becomes 7.5, rounded to 8. A total of zero keeps the factor at 1 instead of
    // dividing by zero.
    double zombieFactor = zombies ? 1 + static_cast<double>(zombieDiff) / zombies : 1;
    double foodFactor = food ? 1 + static_cast<double>(foodDiff) / food : 1;
    std::vector<MapSquarePtr> shuffled = squares;
    Utils::randomizeVector(shuffled);
    for (auto& sq : shuffled) {
        int z = sq->numZombies();
        // Squares of 40 or more keep their count, and rounding is done per square, so the new
        // total need not match the target exactly.
        if (z >= 1 && z <= 39) sq->setNumZombies(static_cast<int>(Utils::roundHalfUp(z * zombieFactor)));
        // Food that would reach 20 keeps its old amount: at a factor of 1.5, 12 becomes 18 but 14
        // stays 14.
        if (sq->numFood > 0 && sq->numFood * foodFactor < 20)
            sq->numFood = static_cast<int>(Utils::roundHalfUp(sq->numFood * foodFactor));
    }
}

}  // namespace haldrune
