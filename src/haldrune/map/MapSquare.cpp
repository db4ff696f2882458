/*
 * Holds the state of one map square and keeps the fort, the fog and the picture in step with it.
 * The setters change a field, then update the shared records in Context, such as the fort's list
 * of squares and its mob square, and ask the map for a repaint once it has loaded. Neighbour lists
 * and the distance to the fort are computed on first use and cached, and setFortified refreshes
 * the distances across the whole map. Taps arrive through the listener that make installs and end
 * in clicked, which hands them to a waiting action or to the square panel.
 */
#include "haldrune/map/MapSquare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionPostGuard.h"

namespace haldrune {

namespace {
// Gates drawing and neighbour searches: while the grid is still being filled, a search would miss
// squares and cache an incomplete list.
bool mapLoaded() {
    return Context::map && Context::map->doneLoading;
}

// A square's one or two cells, held without an allocation: distances are
// read for every square against every fort square.
struct Cells {
    std::array<std::pair<int, int>, 2> cell;
    // Says how many entries of cell count. For a one-cell square the second entry merely repeats
    // the first, and end() stops before it.
    size_t count;
    const std::pair<int, int>* begin() const { return cell.data(); }
    const std::pair<int, int>* end() const { return cell.data() + count; }
};

Cells cellsOf(const MapSquare& sq) {
    if (!sq.doubleSize()) return {{sq.coords(), sq.coords()}, 1};
    return {{sq.coords(), sq.secondCoords()}, 2};
}

// Turns weak references into owning ones, keeping their order and dropping squares that no longer
// exist.
template <class T>
std::vector<std::shared_ptr<T>> locked(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (auto& w : list)
        if (auto p = w.lock()) out.push_back(p);
    return out;
}
}  // namespace

double MapSquare::WIDTH() {
    return 242 * Config::mapScale;
}
double MapSquare::HEIGHT() {
    return 132 * Config::mapScale;
}
double MapSquare::EDGE_LENGTH() {
    // An edge runs across half the width and half the height of the diamond, 121 and 66, which
    // makes it about 137.8 long at scale 1.
    return std::sqrt(121.0 * 121.0 + 66.0 * 66.0) * Config::mapScale;
}

MapSquare::MapSquare(int x, int y, MapSquareTypePtr type)
    : xIndex(x), yIndex(y), type_(std::move(type)), gfx_(std::make_shared<platform::Container>()) {}

MapSquarePtr MapSquare::make(int x, int y, const MapSquareTypePtr& type, bool loading, int zombies, int food,
                             int quenlos, int equipment, bool fortified, bool scouted, bool mob,
                             int safeUntilDay, int id) {
    // The square must be owned by a shared_ptr before the setters below run, because they call
    // shared_from_this.
    auto sq = std::make_shared<MapSquare>(x, y, type ? type : MapSquareType::rubble);
    sq->numZombies_ = zombies;
    sq->numFood = food;
    sq->numQuenlos = quenlos;
    sq->numEquipment = equipment;
    // Fortifying sets the zombies, food and quenlos just stored to 0; the equipment stays. It also
    // marks the square scouted, which the next assignment replaces with the given flag.
    sq->setFortified(fortified);
    // Stored as given: a loaded square keeps the flag without lifting fog.
    sq->isScouted_ = scouted;
    if (mob) sq->setHasZombieMob(true);
    sq->safeUntilDay = safeUntilDay;
    // An id of 0 asks for a fresh one: with maxSquareId at 41 the square gets 42 and the counter
    // moves to 42. A given id leaves the counter alone, and without a fort the id stays 0.
    if (id == 0 && Context::fort) id = ++Context::fort->maxSquareId;
    sq->squareId = id;
    if (!loading) sq->type_->initSquare(*sq);

    auto loc = sq->location();
    // Named by its cell, so that a path of names reaches it ("map.squares.square3_4").
    sq->gfx_->setName("square" + std::to_string(x) + "_" + std::to_string(y));
    sq->gfx_->setPosition(loc.x, loc.y);
    // The square owns its container and the container holds this listener. Capturing the square
    // strongly would close a cycle and neither would be freed.
    std::weak_ptr<MapSquare> weak = sq;
    sq->gfx_->addEventListener(platform::EventType::MouseUp, [weak](platform::Event& e) {
        if (auto s = weak.lock()) s->touchUp(e);
    });
    return sq;
}

// A null type becomes rubble here as in make, since most methods read type_ without a null check.
void MapSquare::setType(const MapSquareTypePtr& type) {
    type_ = type ? type : MapSquareType::rubble;
    updateGraphics();
}

void MapSquare::setNumZombies(int zombies) {
    numZombies_ = std::max(0, zombies);
}

// Fortifying empties the square first, then updates the fort's list, then the distances, and only
// then the walls, picture and score, which build on the earlier steps. Giving a square up takes it
// off the list but restores none of its former contents.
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
    bool appended = false;
    if (fort) {
        auto self = shared_from_this();
        if (fortified) {
            // Read before the square is added, as afterwards the list would contain it in either
            // case. Fortifying a square already on the list counts as no append, and the distances
            // are then cleared in full.
            appended = !Utils::vectorContains(fort->fortifiedSquares, self);
            Utils::addToVector(fort->fortifiedSquares, self);
        } else {
            Utils::removeFromVector(self, fort->fortifiedSquares);
        }
    }
    // Every distance to the fort may have changed, this square's own
    // included: a square reclaimed just now is at 0 at once. A square added
    // last can only bring the fort nearer, by its own distance.
    if (Context::map) {
        auto self = shared_from_this();
        for (auto& sq : Context::map->allSquares)
            if (appended)
                sq->fortSquareAppended(self);
            else
                sq->clearDistanceCache();
    }
    // While make runs, this square is not yet among the map's squares, so the loop above does not
    // reach it.
    clearDistanceCache();
    if (mapLoaded()) {
        Context::map->recalculateFortWalls(shared_from_this());
        updateGraphics();
        if (fort) {
            int reclaimed = static_cast<int>(fort->fortifiedSquares.size());
            // The score is a high-water mark: with 12 stored, a 13th square raises it to 13, and
            // losing squares later does not lower it.
            if (fort->getScore(Fort::SCORE_MAX_FORTIFIED) < reclaimed)
                fort->setScore(Fort::SCORE_MAX_FORTIFIED, reclaimed);
        }
    }
}

// Before the map has loaded only the flag changes, because the fog work below needs the
// neighbours.
void MapSquare::setScouted(bool scouted) {
    if (scouted == isScouted_) return;
    isScouted_ = scouted;
    if (!mapLoaded()) return;
    // The raw flag is tested because hiddenUnderFog() already answers false once isScouted_ is
    // set. Nothing here sets the flag again, so taking the scouted mark away does not bring the
    // fog back.
    if (hiddenUnderFog_) {
        hiddenUnderFog_ = false;
        updateGraphics();
    }
    // The edge of the fog follows: squares that come out of it are drawn, and
    // their neighbours still under it get their fog picture.
    std::vector<MapSquarePtr> around = adjacentSquares();
    // A two-cell square can touch this one by a side and by a corner and so appear in both lists;
    // on the second visit its fog is already gone and it is skipped.
    for (auto& sq : kittycornerSquares())
        around.push_back(sq);
    for (auto& sq : around) {
        if (!sq->hiddenUnderFog()) continue;
        // The neighbours become visible but not scouted: isScouted_ stays as it was.
        sq->hiddenUnderFog_ = false;
        sq->updateGraphics();
        for (auto& rim : sq->adjacentSquares())
            if (rim->hiddenUnderFog() && !rim->fogBitmap) rim->updateGraphics();
    }
}

// Keeps the flag and the fort's zombieMobSquare in step, with one mob square per fort. Both
// refusals return before anything changes, so moving a mob means removing it from the old square
// first.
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
        // When the fort points at another square, that pointer is left alone and only this
        // square's own flag is cleared.
        if (fort->zombieMobSquare && fort->zombieMobSquare != self)
            Utils::logError("removed zombie mob from " + toString() + " but actually one on " +
                            fort->zombieMobSquare->toString() + ", continuing with remove.");
        else
            fort->zombieMobSquare = nullptr;
    }
    hasZombieMob_ = mob;
    if (mapLoaded()) updateGraphics();
}

// A fortified or scouted square is visible whatever the stored flag says; the flag matters only
// for the others.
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

// Passing null removes the mark. The target is held weakly, so it also disappears when its owner
// lets go of it.
void MapSquare::setMissionInstant(const std::shared_ptr<InstantTarget>& target) {
    missionInstant_ = target;
    updateGraphics();
}

// An unfinished mission here makes the square safe whatever safeUntilDay says; otherwise that day
// itself still counts as safe.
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

// The second cell lies one step along x for a wide kind and one along y for a high one. A one-cell
// square returns its own cell, so callers need no size check.
std::pair<int, int> MapSquare::secondCoords() const {
    if (type_->squaresWide == 2) return {xIndex + 1, yIndex};
    if (type_->squaresHigh == 2) return {xIndex, yIndex + 1};
    return {xIndex, yIndex};
}

namespace {
// Projects the grid onto diamonds: a step in x moves the anchor by (-121, +66) and a step in y by
// (+121, +66) at scale 1. Cell (3, 4) lands at (121, 462).
platform::Point anchorOf(int x, int y) {
    return {(y - x) * MapSquare::WIDTH() / 2, (x + y) * MapSquare::HEIGHT() / 2};
}
}  // namespace

platform::Point MapSquare::location() const {
    return anchorOf(xIndex, yIndex);
}

platform::Point MapSquare::secondLocation() const {
    auto [x, y] = secondCoords();
    return anchorOf(x, y);
}

// location() is expressed in the coordinates of the container's parent, so the parent does the
// conversion. Until the picture has a parent, the map coordinates come back unconverted.
platform::Point MapSquare::globalCoords() const {
    if (auto layer = gfx_->parent()) return layer->localToGlobal(location());
    return location();
}

// The mob outranks the count. With limits of 4, 7, 15 and 40, 0 to 3 zombies give level1, 4 to 6
// level2, 7 to 14 level3, 15 to 39 level4, and 40 or more level5.
std::string MapSquare::threatLevelCategory() const {
    if (hasZombieMob_) return "mob";
    if (isFortified_) return "fortified";
    for (int i = 0; i < 4; ++i)
        if (numZombies_ < THREAT_LEVEL_LIMITS[i]) return "level" + std::to_string(i + 1);
    return "level5";
}

// 0 reads as none, 1 to 14 as some, and 15 or more as lots.
std::string MapSquare::foodLevelText() const {
    if (numFood < FOOD_SOME) return "none";
    if (numFood < FOOD_LOTS) return "some";
    return "lots";
}

// ---- neighbours and distances ----------------------------------------------------------------

bool MapSquare::adjacentTo(const MapSquarePtr& other) const {
    if (!other || other.get() == this) return false;
    // Tries each pair of cells for a shared side. A wide square on (3, 4) and (4, 4) is adjacent
    // to (5, 4) through its second cell only.
    for (auto& a : cellsOf(*this))
        for (auto& b : cellsOf(*other))
            if ((a.first == b.first && std::abs(a.second - b.second) == 1) ||
                (a.second == b.second && std::abs(a.first - b.first) == 1))
                return true;
    return false;
}

bool MapSquare::kittycornerTo(const MapSquarePtr& other) const {
    if (!other || other.get() == this) return false;
    for (auto& a : cellsOf(*this))
        for (auto& b : cellsOf(*other))
            if (std::abs(a.first - b.first) == 1 && std::abs(a.second - b.second) == 1) return true;
    return false;
}

std::vector<MapSquarePtr> MapSquare::adjacentSquares() {
    if (!drawAdjacent()) return {};
    return locked(adjacentSquares_);
}

// Fills both lists together: forEachAdjacentCell uses one index for the square and its cell, so
// neither list may change without the other.
void MapSquare::setAdjacent(const std::vector<MapSquarePtr>& squares) {
    adjacentSquares_.assign(squares.begin(), squares.end());
    adjacentCells_.clear();
    for (auto& sq : squares)
        adjacentCells_.push_back(sq->coords());
    adjacentCached_ = true;
}

// A call before the map has loaded caches nothing, so a later one still does the search. Once
// drawn, the random order is kept and repeated reads agree.
bool MapSquare::drawAdjacent() {
    if (!mapLoaded()) {
        Utils::logError("Can't get adjacentSquares before the map is done loading.");
        return false;
    }
    if (adjacentCached_) return true;
    std::vector<MapSquarePtr> found;
    for (auto& sq : Context::map->allSquares)
        if (adjacentTo(sq)) found.push_back(sq);
    Utils::randomizeVector(found);
    setAdjacent(found);
    return true;
}

// Needs the squares on the grid but not doneLoading, so an order can be restored while a game is
// still being loaded.
bool MapSquare::restoreAdjacentOrder(const std::vector<MapSquarePtr>& order) {
    if (!Context::map) return false;
    // The squares on the cells next to this one's: those adjacentSquares
    // finds, without a pass over the whole map.
    std::vector<MapSquarePtr> found;
    for (auto& [cx, cy] : cellsOf(*this))
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            auto n = Context::map->getMapsquare(cx + dx, cy + dy);
            // A two-cell square meets its own other cell in this search, and a two-cell neighbour
            // can turn up from both of its cells; the tests drop both cases.
            if (n && n.get() != this && !Utils::vectorContains(found, n)) found.push_back(n);
        }
    if (found.size() != order.size()) return false;
    for (auto& sq : order)
        if (!Utils::vectorContains(found, sq)) return false;
    setAdjacent(order);
    return true;
}

// Unlike the adjacent squares, these stay in the map's own order and are not shuffled.
std::vector<MapSquarePtr> MapSquare::kittycornerSquares() {
    if (!mapLoaded()) {
        Utils::logError("Can't get kittycornerSquares before the map is done loading.");
        return {};
    }
    if (!kittycornerCached_) {
        kittycornerSquares_.clear();
        for (auto& sq : Context::map->allSquares)
            if (kittycornerTo(sq)) kittycornerSquares_.push_back(sq);
        kittycornerCached_ = true;
    }
    return locked(kittycornerSquares_);
}

std::vector<MapSquarePtr> MapSquare::adjacentSquaresFortified() {
    std::vector<MapSquarePtr> out;
    for (auto& sq : adjacentSquares())
        if (sq->isFortified()) out.push_back(sq);
    return Map::sortSquaresByDanger(out);
}

std::vector<MapSquarePtr> MapSquare::getNearbySquares(int r) const {
    std::vector<MapSquarePtr> out;
    if (!Context::map) return out;
    int w = Map::squaresWide();
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            // Keeps cells whose steps along x and y add up to at most r: r = 1 covers 4 cells and
            // r = 2 covers 12, before the grid's edge cuts any off.
            if (std::abs(dx) + std::abs(dy) > r || (dx == 0 && dy == 0)) continue;
            int x = xIndex + dx, y = yIndex + dy;
            if (x < 0 || y < 0 || x > w || y > w) continue;
            if (auto sq = Context::map->getMapsquare(x, y)) out.push_back(sq);
        }
    return out;
}

// Counts steps along x and y between the two closest cells. From (2, 2) to a wide square on (5, 4)
// and (6, 4) the pairs give 5 and 6, so the answer is 5. 99 is both the ceiling and the answer for
// null.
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

// Without a fort, or with no fortified squares, the distance becomes 99 and there is no closest
// square. Among equally near squares the first in fort order wins, because only a smaller distance
// replaces it.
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

// -1 marks a distance not computed yet, so the scan over the fort waits until someone asks.
int MapSquare::distanceFromFort() {
    if (distanceFromFort_ == -1) calculateDistanceFromFort();
    return distanceFromFort_;
}

MapSquarePtr MapSquare::closestFortSquare() {
    // A known distance is not enough here: if the remembered square is gone, the scan runs again
    // to find another.
    if (distanceFromFort_ == -1 || closestFortSquare_.expired()) calculateDistanceFromFort();
    return closestFortSquare_.lock();
}

void MapSquare::clearDistanceCache() {
    distanceFromFort_ = -1;
    closestFortSquare_.reset();
}

void MapSquare::fortSquareAppended(const MapSquarePtr& added) {
    // Ties keep the earlier square, as the scan in fort order does.
    if (distanceFromFort_ == -1 || closestFortSquare_.expired()) return clearDistanceCache();
    if (int d = distanceTo(added); d < distanceFromFort_) {
        distanceFromFort_ = d;
        closestFortSquare_ = added;
    }
}

// ---- danger and enclosure ------------------------------------------------------------------------

int MapSquare::surroundingThreatDanger() {
    // Adds up the neighbours' zombies and the mob's pull, then subtracts for defences and guards;
    // the result may be negative. Neighbours with 12 and 5 zombies, an adjacent mob nearest to
    // another fort square, a defensive kind here and one guard give 17 + 25 - 25 - 10 = 7.
    auto neighbours = adjacentSquares();
    int danger = 0;
    for (auto& sq : neighbours)
        danger += sq->numZombies();
    if (Context::fort && Context::fort->zombieMobSquare) {
        auto mob = Context::fort->zombieMobSquare;
        // The mob counts once: 50 if this is its closest fort square, or 25 if it merely stands
        // next door.
        if (mob->closestFortSquare().get() == this)
            danger += 50;
        else if (Utils::vectorContains(neighbours, mob))
            danger += 25;
    }
    if (isFortified_ && type_->isDefensive()) danger -= 25;
    for (auto& sq : neighbours) {
        if (sq->isFortified() && sq->type()->isDefensive()) danger -= 10;
        // Separate from the test above, so a defensive neighbour that is also guarded takes off
        // 20.
        if (std::dynamic_pointer_cast<MissionPostGuard>(sq->mission())) danger -= 10;
    }
    return danger;
}

// True while this is the only square the fort lists under "defense", and only for the three kinds
// named here.
bool MapSquare::isFinalDefenses() const {
    if (type_ != MapSquareType::police && type_ != MapSquareType::mallDefenses &&
        type_ != MapSquareType::allmartDefenses)
        return false;
    if (!Context::fort) return false;
    auto defenses = Context::fort->squaresWithProperty("defense");
    return defenses.size() == 1 && defenses[0].get() == this;
}

// Spreads from this square over unfortified neighbours, with visited serving as both queue and
// record. It fails at the first square that borders the outside or has no fortified neighbour. A 2
// by 2 pocket of one-cell squares passes, but a 3 by 3 one fails because its centre touches no
// fort square.
bool MapSquare::surroundedByFort() {
    std::vector<MapSquarePtr> visited{shared_from_this()};
    // Walks by index because push_back inside the loop may move the vector's storage, which would
    // break iterators.
    for (size_t i = 0; i < visited.size(); ++i) {
        auto neighbours = visited[i]->adjacentSquares();
        bool touchesFort = false;
        for (auto& n : neighbours) {
            if (n->type() == MapSquareType::outside) return false;
            if (n->isFortified()) touchesFort = true;
        }
        if (!touchesFort) return false;
        for (auto& n : neighbours)
            if (!n->isFortified() && !Utils::vectorContains(visited, n)) visited.push_back(n);
    }
    return true;
}

// ---- taps and drawing ------------------------------------------------------------------------------

void MapSquare::updateGraphics() {
    if (!mapLoaded()) return;
    Context::map->requestGraphics(shared_from_this());
}

void MapSquare::drawGraphics() {
    graphicsPending_ = false;
    if (!mapLoaded()) return;
    MapSquareGraphics(shared_from_this()).updateGraphics();
}

void MapSquare::touchUp(platform::Event& e) {
    auto& map = Context::map;
    // Letting go after dragging the map is not a tap.
    if (!map || map->draggingNotClicking) return;
    // The cell under the finger wins, even when a neighbour's tall picture
    // took the touch; outside the grid nothing does.
    if (auto sq = map->getSquareUnderPoint({e.stageX, e.stageY})) sq->clicked();
}

void MapSquare::clicked() {
    // These refusals come before the lock is set, so an ignored tap does not delay the next one.
    if (hiddenUnderFog() || type_ == MapSquareType::outside || tapLocked_) return;
    auto& gui = Context::gui;
    if (gui && gui->missionMenu->showing()) return;
    tapLocked_ = true;
    // The timer holds the square weakly, so a pending unlock does not keep it alive.
    std::weak_ptr<MapSquare> weak = weak_from_this();
    Utils::startTimer(TAP_LOCK_MS, [weak] {
        if (auto s = weak.lock()) s->tapLocked_ = false;
    });
    SoundPlayer::playClick();

    auto self = shared_from_this();
    // The action may take itself off the square; it is held here meanwhile.
    if (auto target = missionInstant_.lock()) {
        target->squareClicked(self);
        // A tap that serves an action ends here: the panel stays as it is and no tutorial message
        // is asked for.
        return;
    }
    if (!gui) return;
    auto& panel = gui->squareMenu;
    // Tapping the square the panel already shows closes the panel; tapping another one switches
    // the panel over to it.
    if (panel->square() == self) {
        panel->setSquare(nullptr);
        panel->hide();
        return;
    }
    panel->setSquare(self);
    panel->show();
    askForTutorial();
}

// Shows at most one message per tap. A fortified square is judged by its kind, an unscouted one
// asks for scouting, and one with a mission under way shows nothing.
void MapSquare::askForTutorial() {
    using T = TutorialMenu;
    auto& kind = type_;
    if (isFortified_) {
        if (kind == MapSquareType::farm)
            T::showMessage(T::TUTORIAL_FARM);
        else if (kind == MapSquareType::police)
            T::showMessage(T::TUTORIAL_DEFENSES);
        else if (kind == MapSquareType::burbs || kind == MapSquareType::apartment)
            T::showMessage(T::TUTORIAL_HOUSES);
        else if (kind == MapSquareType::laboratory)
            T::showMessage(T::TUTORIAL_TECH);
        else if (Utils::vectorContains(MapSquareType::USELESS_UPGRADEABLE_TYPES, kind))
            T::showMessage(T::TUTORIAL_USELESS_SQUARE);
        return;
    }
    if (!isScouted_) {
        T::showMessage(T::TUTORIAL_SCOUTING);
        return;
    }
    if (mission()) return;
    // The order sets the priority, and a message already seen passes the turn on: with quenlos and
    // food here and the recruit message seen, the scavenging one is next.
    if (numQuenlos > 0 && !T::hasSeenMessage(T::TUTORIAL_RECRUIT))
        T::showMessage(T::TUTORIAL_RECRUIT);
    else if (numFood > 0 && !T::hasSeenMessage(T::TUTORIAL_SCAVENGING))
        T::showMessage(T::TUTORIAL_SCAVENGING);
    else if (numZombies_ > 0 && distanceFromFort() == 1 && !T::hasSeenMessage(T::TUTORIAL_KILLING))
        T::showMessage(T::TUTORIAL_KILLING);
    else if (numZombies_ == 0 && distanceFromFort() == 1)
        T::showMessage(T::TUTORIAL_FORTIFYING);
}

}  // namespace haldrune
