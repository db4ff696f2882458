#include "haldrune/events/ZombieManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {

// One step from a square toward a fort square: from each of its cells one
// column and one row toward the target's first cell; of the squares there
// (shuffled), the one with the fewest zombies that is not the square itself
// and, for ordinary zombies, not safe.
MapSquarePtr oneStep(const MapSquarePtr& start, const MapSquarePtr& target, bool horde) {
    auto [tx, ty] = target->coords();
    std::vector<std::pair<int, int>> cells = {start->coords()};
    if (start->secondCoords() != start->coords()) cells.push_back(start->secondCoords());
    std::vector<MapSquarePtr> candidates;
    auto addAt = [&](int x, int y) {
        auto sq = Context::map->getMapsquare(x, y);
        if (sq && !Utils::vectorContains(candidates, sq)) candidates.push_back(sq);
    };
    for (auto [cx, cy] : cells) {
        if (cx != tx) addAt(cx + (tx > cx ? 1 : -1), cy);
        if (cy != ty) addAt(cx, cy + (ty > cy ? 1 : -1));
    }
    Utils::randomizeVector(candidates);
    MapSquarePtr best;
    for (auto& sq : candidates) {
        if (sq == start || (!horde && sq->isSafe())) continue;
        if (!best || sq->numZombies() < best->numZombies()) best = sq;
    }
    return best;
}

}  // namespace

void ZombieManager::advanceZombies() {
    // Only an attack of tonight may show the scene.
    ZombieAttackMenu::attacking = false;
    if (!Config::DISABLE_ZOMBIE_ATTACKS) {
        DayManager::setRandomPointer();
        ZombieAttackManager::zombiesAttack();
    }
    if (!Config::DISABLE_ZOMBIE_SPAWNMOVE) {
        DayManager::setRandomPointer();
        moveRegularZombies();
        DayManager::setRandomPointer();
        spawnRegularZombies();
        DayManager::setRandomPointer();
        ZombieMobManager::advanceMob();
    }
    auto& gui = Context::gui;
    if (gui && gui->topControls && gui->topControls->showingOverlay && Context::map)
        Context::map->refreshAllDataOverlays();
}

int ZombieManager::numActiveZombies() {
    double day = Context::fort ? Context::fort->day : 30;
    return static_cast<int>(
        std::ceil((day / (0.5 * day + 40) * 30 + 10) * DifficultyManager::zombieSpawnMultiplier));
}

MapSquarePtr ZombieManager::getToSquare(const MapSquarePtr& from, const MapSquarePtr& target, bool mob) {
    if (!from || !target || !Context::map) return nullptr;
    if (from->distanceFromFort() == 1) {
        Utils::logError("Zombies already one square from the fort.");
        return nullptr;
    }
    const int cap = DifficultyManager::maxZombiesPerSquare;
    // The full squares passed over so far. Two-cell squares can send a walk
    // sideways or back, so a walk among full squares can come round to one it
    // already passed; it then ends, and the zombies stay where they are.
    std::vector<MapSquarePtr> passedOver;
    MapSquarePtr start = from, toward = target;
    for (;;) {
        auto answer = oneStep(start, toward, mob);
        if (!answer || mob || answer->distanceFromFort() <= 1 || answer->numZombies() < cap) return answer;
        if (answer == from || Utils::vectorContains(passedOver, answer)) {
            Utils::log("Zombies found no way past the full squares from", from->toString());
            return nullptr;
        }
        passedOver.push_back(answer);
        start = answer;
        toward = answer->closestFortSquare();
        if (!toward) return nullptr;
    }
}

void ZombieManager::moveRegularZombies() {
    if (!Context::map || !Context::fort) return;
    auto sorted = Context::map->zombifiedSquares();
    std::stable_sort(sorted.begin(), sorted.end(), [](const MapSquarePtr& a, const MapSquarePtr& b) {
        return a->numZombies() < b->numZombies();
    });
    // Mostly the fewest first, now and then one from anywhere; taken from the
    // back, so the crowded squares tend to move first.
    std::vector<MapSquarePtr> processing;
    while (!sorted.empty()) {
        size_t at = 0;
        if (!Utils::getRandChance(2, 3))
            at = static_cast<size_t>(Utils::getRandomInt(0, static_cast<double>(sorted.size() - 1)));
        processing.push_back(sorted[at]);
        sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(at));
    }

    const int quota = numActiveZombies(), cap = DifficultyManager::maxZombiesPerSquare;
    int moved = 0;
    while (moved < quota && !processing.empty()) {
        auto square = processing.back();
        processing.pop_back();
        auto target = square->closestFortSquare();
        if (!target) continue;
        auto destination = getToSquare(square, target);
        if (!destination || destination == square) continue;
        int left = static_cast<int>(processing.size());
        int share = left == 0 ? 0 : (quota - moved + left - 1) / left;
        share = std::clamp(share, 0, cap - std::min(destination->numZombies(), cap));
        if (share == 0) continue;
        // The share is not limited by what the square holds: a square with
        // fewer is emptied, and the way in still gains the whole share.
        square->setNumZombies(square->numZombies() - share);
        destination->setNumZombies(destination->numZombies() + share);
        moved += share;
    }
}

void ZombieManager::spawnRegularZombies() {
    if (!Context::map || !Context::fort) return;
    if (Context::fort->hasPlot(PlotCure::WIN_CURE_RESEARCHED)) return;
    auto candidates = Context::map->spawnSquares();
    const int quota = numActiveZombies(), cap = DifficultyManager::maxZombiesPerSquare;
    for (int placed = 0; placed < quota && !candidates.empty(); ++placed) {
        auto square = *Utils::pickRandom(candidates);
        square->setNumZombies(square->numZombies() + 1);
        if (square->numZombies() >= cap) Utils::removeFromVector(square, candidates);
    }
}

}  // namespace haldrune
