/*
 * Holds the city as a grid of squares and shows it as a view that can be dragged, flung and slid.
 * Squares come in through addSquare; loadComplete then closes the ring, reads the neighbours,
 * lifts the fog and starts the drawing, so it has to follow the last addSquare of a load. Changed
 * squares queue up and are redrawn together just before the stage is used. Touch events and the
 * frame handler move the view through moveView, which can refuse a drag or momentum step. The grid
 * may name a square in several cells, while allSquares lists it once.
 */
#include "haldrune/map/Map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/services/reset_registry.h"
#include "platform/services/runtime.h"
#include "platform/services/text_util.h"

namespace haldrune {

using platform::Point;

namespace {
double manhattan(Point a, Point b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}
}  // namespace

int Map::squaresWide() {
    if (!Context::fort) {
        Utils::logError("can't get squares wide before fort is set.");
        return 10;
    }
    const std::string& size = Context::fort->mapsize;
    if (size == MAPSIZE_8x8) return 8;
    if (size == MAPSIZE_10x10) return 10;
    if (size == MAPSIZE_12x12) return 12;
    if (size == MAPSIZE_16x16) return 16;
    Utils::logError("Unknown mapsize: " + size);
    return 10;
}

// Returns the key's own spelling, not the caller's, because squaresWide compares exactly: "HUGE"
// comes back as "huge" and gives 16. An absent text takes the default without a log line.
std::string Map::getMapsize(const std::optional<std::string>& text) {
    if (!text) return MAPSIZE_10x10;
    for (auto& key : MAPSIZES)
        if (platform::equalsNoCase(key, *text)) return key;
    Utils::log("unknown size: " + *text + ", returning average.");
    return MAPSIZE_10x10;
}

Map::Map()
    : squaresLayer_(std::make_shared<platform::Container>()),
      fogOfWarContainer_(std::make_shared<platform::Container>()),
      touchArea_(std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(1, 1))) {
    setName("map");
    squaresLayer_->setName("squares");
    fogOfWarContainer_->setName("fogOfWar");
    fogOfWarContainer_->setMouseEnabled(false);
    fogOfWarContainer_->setMouseChildren(false);
    // The map stays still most frames and is drawn from one picture of it
    // all, which a drag only moves; while something on it changes, each
    // layer is drawn from a picture of its own until that layer changes.
    setCacheAsPicture(true);
    squaresLayer_->setCacheAsPicture(true);
    fogOfWarContainer_->setCacheAsPicture(true);
    // Never drawn: it lets a touch anywhere over the city start a drag, deep
    // fog included, where no square has a picture.
    touchArea_->setName("touchArea");
    touchArea_->setAlpha(0);
    // The listener lives and dies with the map itself.
    addEventListener(platform::EventType::MouseDown, [this](platform::Event& e) { touchBegan(e); });
}

Map::~Map() {
    // The hook captures a bare this, so it must not outlive the map. The stage may already be
    // gone, which is why it is held weakly.
    if (auto stage = prepareStage_.lock()) stage->removePrepareHook(prepareHook_);
}

// Children need the map's shared ownership, which its constructor does not
// have yet.
void Map::attachLayers() {
    // Runs from both addSquare and loadComplete; a parent on the squares layer shows the work is
    // done. The order of adding matters: touch area at the bottom, fog on top.
    if (squaresLayer_->parent()) return;
    addChild(touchArea_);
    addChild(squaresLayer_);
    addChild(fogOfWarContainer_);
}

// ---- the grid --------------------------------------------------------------------------------

void Map::makeGrid() {
    // Two extra cells per side make room for the ring: a width of 10 gives indexes 0 to 11, with
    // the city in 1 to 10. Whatever the grid held before is dropped.
    auto cells = static_cast<size_t>(squaresWide()) + 2;
    grid_.assign(cells, std::vector<MapSquarePtr>(cells));
}

bool Map::inGrid(int x, int y) const {
    int n = static_cast<int>(grid_.size());
    return x >= 0 && y >= 0 && x < n && y < n;
}

MapSquarePtr Map::getMapsquare(int x, int y) {
    // A lookup may come before any square. The grid made here can have the wrong size if the fort
    // is not set yet; addSquare makes it again in that case.
    if (grid_.empty()) makeGrid();
    if (!inGrid(x, y)) return nullptr;
    // A lookup is never worth a stopped game: an entry that cannot be read
    // is logged and counts as empty.
    try {
        return grid_.at(static_cast<size_t>(x)).at(static_cast<size_t>(y));
    } catch (const std::exception& e) {
        Utils::logError("Couldn't get square", e);
        Utils::log("Square at " + std::to_string(x) + "," + std::to_string(y));
        return nullptr;
    }
}

void Map::setCell(int x, int y, const MapSquarePtr& square) {
    // Does no range check, so callers test inGrid first.
    grid_[static_cast<size_t>(x)][static_cast<size_t>(y)] = square;
}

std::pair<int, int> Map::centerPoint() const {
    // For a width of 10 the centre is (6, 6), counted with the ring's offset of 1. Without a grid
    // the width comes from the fort, so this works before loading.
    int w = grid_.empty() ? squaresWide() : static_cast<int>(grid_.size()) - 2;
    return {w / 2 + 1, w / 2 + 1};
}

MapSquarePtr Map::firstPoliceStation() {
    auto [x, y] = centerPoint();
    return getMapsquare(x, y);
}

void Map::addSquare(const MapSquarePtr& square) {
    if (!square) return;
    attachLayers();
    // The first square fixes the grid's size: the fort's map size is known by
    // now, whatever was looked up before.
    if (allSquares.empty() && (grid_.empty() || static_cast<int>(grid_.size()) != squaresWide() + 2))
        makeGrid();
    int x = square->xIndex, y = square->yIndex;
    // Every refusal comes before the square is listed or counted, so a rejected square leaves the
    // map as it was.
    if (!inGrid(x, y)) {
        Utils::logError("Square is outside the map: " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    // An occupied anchor cell keeps its square and the newcomer is dropped. The second cell of a
    // double square works the other way round: there the newcomer wins, see fill.
    if (auto there = getMapsquare(x, y)) {
        Utils::log("there is already a square at " + std::to_string(x) + "," + std::to_string(y) + " (" +
                   std::to_string(there->squareId) + "), ignoring the new one (" +
                   std::to_string(square->squareId) + ")");
        return;
    }
    setCell(x, y, square);
    allSquares.push_back(square);
    if (square->type() != MapSquareType::outside) ++numFortifyableSquares;

    auto fill = [&](int sx, int sy) {
        if (!inGrid(sx, sy)) {
            Utils::logError("Second cell is outside the map: " + std::to_string(sx) + "," +
                            std::to_string(sy));
            return;
        }
        // The local copy of the pointer matters: displace empties the grid cells, and a reference
        // into one of them would turn null halfway through.
        if (auto displaced = getMapsquare(sx, sy); displaced && displaced != square) {
            Utils::log("there is already a square at " + std::to_string(displaced->xIndex) + "," +
                       std::to_string(displaced->yIndex) + ", removing it (" +
                       std::to_string(displaced->squareId) + ")");
            displace(displaced);
        }
        setCell(sx, sy, square);
    };
    // w is the last city index and w + 1 belongs to the ring. On a map 10 wide, a double square at
    // x = 10 would reach into column 11, so it is logged and stays in its anchor cell alone.
    int w = static_cast<int>(grid_.size()) - 2;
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

void Map::displace(const MapSquarePtr& square) {
    // Both flags are cleared while the square is still in the list and the grid, before anything
    // is taken away from it.
    square->setFortified(false);
    square->setHasZombieMob(false);
    Utils::removeFromVector(square, allSquares);
    if (square->type() != MapSquareType::outside) --numFortifyableSquares;
    // Out of every cell it filled, not only the one taken: a square left in
    // the grid but not in the list would be drawn and tapped, never saved.
    for (auto& column : grid_)
        for (auto& cell : column)
            if (cell == square) cell = nullptr;
    square->gfx()->removeFromParent();
    for (auto* fog : {&square->fogBitmap, &square->fogBitmap2})
        if (*fog) {
            (*fog)->removeFromParent();
            fog->reset();
        }
    displaced_.push_back(square);
}

void Map::placeOnTop(const MapSquarePtr& square) {
    squaresLayer_->addChild(square->gfx());
}

void Map::loadComplete(const std::function<void()>& beforeNeighbours) {
    attachLayers();
    int w = static_cast<int>(grid_.size()) - 2;
    // An empty grid gives w = -2, so w is worked out again once the grid exists.
    if (grid_.empty()) {
        makeGrid();
        w = static_cast<int>(grid_.size()) - 2;
    }
    // Only border cells pass the test: for w = 10 these are the 44 cells with a coordinate of 0 or
    // 11. A border cell that is already taken keeps its square, since addSquare ignores the second
    // one.
    for (int y = 0; y <= w + 1; ++y)
        for (int x = 0; x <= w + 1; ++x)
            if (x == 0 || y == 0 || x == w + 1 || y == w + 1)
                addSquare(MapSquare::make(x, y, MapSquareType::outside));
    // Has to be set before the neighbours are read and before forceUpdateGraphics, which does
    // nothing while it is false.
    doneLoading = true;
    if (beforeNeighbours) beforeNeighbours();
    // Every square's neighbours are read now, in a fixed order, so that the
    // shuffle of each first read happens here and never inside drawing.
    for (auto& sq : std::vector<MapSquarePtr>(allSquares))
        sq->adjacentSquares();
    calculateHiddenUnderFog();

    // Both coordinates grow down the screen, as getSquareUnderPoint shows, so going by row and
    // then column adds a square after its neighbours higher up.
    for (int y = 0; y <= w + 1; ++y)
        for (int x = 0; x <= w + 1; ++x) {
            auto sq = getMapsquare(x, y);
            if (!sq) {
                Utils::log("square at " + std::to_string(x) + "," + std::to_string(y) +
                           "is null when adding square graphics");
                continue;
            }
            placeOnTop(sq);
            if (sq->type()->squaresHigh == 2)
                for (int after = x + 1; after <= w + 1; ++after)
                    if (auto next = getMapsquare(after, y)) placeOnTop(next);
        }
    sizeTouchArea();
    forceUpdateGraphics();
    // The view jumps instead of sliding, so the first picture is already in place and culled.
    auto [cx, cy] = centerPoint();
    if (auto suburb = getMapsquare(cx - 1, cy)) centerMap(suburb, false);
    listenForFrames();
    if (Context::gui) Context::gui->setMap(std::static_pointer_cast<Map>(shared_from_this()));
    if (Context::quenloManager)
        for (auto& q : Context::quenloManager->allQuenlos)
            q->listItem->update();
    if (Context::gui) Context::gui->topControls->initDebugText();
}

void Map::sizeTouchArea() {
    int w = static_cast<int>(grid_.size()) - 2;
    // The grid is a diamond on the screen. With w = 10 it reaches 12 half widths to each side of
    // the origin, and from half a height above it down over 12 full heights. One stage size is
    // added on every side.
    double halfW = MapSquare::WIDTH() / 2, halfH = MapSquare::HEIGHT() / 2;
    auto& stage = Config::stageSize;
    double left = -(w + 2) * halfW - stage.width, top = -halfH - stage.height;
    touchArea_->setPosition(left, top);
    // The bitmap is one unit by one, so its scale is its size.
    touchArea_->setScaleX(2 * ((w + 2) * halfW + stage.width));
    touchArea_->setScaleY((w + 2) * 2 * halfH + 2 * stage.height);
}

// ---- filters ----------------------------------------------------------------------------------

std::vector<MapSquarePtr> Map::unfortifiedSquares() const {
    // Forest squares are included, as the type is not tested here.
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

std::vector<MapSquarePtr> Map::zombifiedSquares() const {
    std::vector<MapSquarePtr> out;
    // The distance test keeps this list apart from attackingSquares: zombies at distance 1 can
    // attack, those at 2 or more are listed here.
    for (auto& sq : allSquares)
        if (!sq->isFortified() && !sq->mission() && sq->numZombies() > 0 && !sq->type()->isPlotSquare() &&
            sq->distanceFromFort() > 1)
            out.push_back(sq);
    return out;
}

std::vector<MapSquarePtr> Map::spawnSquares(int minDistance, int maxDistance, bool forMob) const {
    std::vector<MapSquarePtr> out;
    for (auto& sq : allSquares) {
        if (sq->type() == MapSquareType::outside || sq->isFortified() || sq->mission() ||
            sq->type()->isPlotSquare() || sq->isSafe())
            continue;
        // A square at the cap is already full, hence the test for equal or more.
        if (!forMob && sq->numZombies() >= DifficultyManager::maxZombiesPerSquare) continue;
        // Both bounds are inclusive and 0 switches a bound off: 2 and 4 keep distances 2, 3 and 4,
        // while 0 and 4 keep everything up to 4.
        if (minDistance != 0 && sq->distanceFromFort() < minDistance) continue;
        if (maxDistance != 0 && sq->distanceFromFort() > maxDistance) continue;
        if (sq->surroundedByFort()) continue;
        out.push_back(sq);
    }
    return out;
}

MapSquarePtr Map::randomSquare(const std::optional<std::string>& fortified,
                               const MapSquareTypePtr& type) const {
    // The pool is a copy, so the filter by type below leaves the fort's list and allSquares alone.
    // Text other than exactly "true" or "false" means all squares, and an empty pool gives null.
    std::vector<MapSquarePtr> pool;
    if (fortified == "true")
        pool = Context::fort ? Context::fort->fortifiedSquares : std::vector<MapSquarePtr>{};
    else if (fortified == "false")
        pool = unfortifiedSquares();
    else
        pool = allSquares;
    if (type) std::erase_if(pool, [&](const MapSquarePtr& sq) { return sq->type() != type; });
    return Utils::pickRandom(pool).value_or(nullptr);
}

std::vector<MapSquarePtr>& Map::sortSquaresByDanger(std::vector<MapSquarePtr>& squares) {
    // Each key is read once, in list order, so that no first read of a
    // square's neighbours (a shuffle) happens inside the sort.
    std::vector<std::tuple<bool, bool, int, MapSquarePtr>> keyed;
    keyed.reserve(squares.size());
    for (auto& sq : squares) {
        bool finalDefenses = sq->isFinalDefenses();
        bool safe = sq->isSafe();
        // false sorts before true, and the danger is negated to put the highest first: two unsafe
        // squares with dangers 5 and 2 get the keys -5 and -2, so the 5 leads.
        keyed.emplace_back(finalDefenses, safe, -sq->surroundingThreatDanger(), sq);
    }
    // The square is left out of the comparison, so squares with equal keys keep their incoming
    // order instead of being ordered by address.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (size_t i = 0; i < squares.size(); ++i)
        squares[i] = std::get<3>(keyed[i]);
    return squares;
}

// ---- drawing -----------------------------------------------------------------------------------

void Map::forceUpdateGraphics() {
    if (!doneLoading) return;
    for (auto& sq : allSquares)
        sq->updateGraphics();
}

void Map::requestGraphics(const MapSquarePtr& square) {
    auto* rt = platform::Runtime::tryCurrent();
    if (!rt) {
        square->drawGraphics();
        MapSquareGraphics::endArtRound();
        return;
    }
    // The hook follows the current stage: when a different one is running, the old hook is removed
    // first, so the map is hooked to one stage at a time.
    if (prepareStage_.lock() != rt->stage()) {
        if (auto old = prepareStage_.lock()) old->removePrepareHook(prepareHook_);
        prepareStage_ = rt->stage();
        prepareHook_ = rt->stage()->addPrepareHook([this] { drawPendingGraphics(); });
    }
    // The flag keeps a square from being queued twice, and drawPendingGraphics clears it.
    if (square->graphicsPending_) return;
    square->graphicsPending_ = true;
    pendingGraphics_.push_back(square);
}

void Map::drawPendingGraphics() {
    // Drawing one square may ask for others. Those land in the emptied list and are drawn by the
    // next pass of this loop, which ends once a pass asks for nothing more.
    while (!pendingGraphics_.empty()) {
        auto pending = std::move(pendingGraphics_);
        pendingGraphics_.clear();
        for (auto& weak : pending) {
            auto sq = weak.lock();
            if (!sq || !sq->graphicsPending_) continue;
            // Cleared before drawing, so that a request made during the drawing counts as a new
            // one. Skipped squares lose their request as well.
            sq->graphicsPending_ = false;
            // A square pushed off the grid, or the squares of a map that has
            // been replaced, have nothing left to show.
            if (Context::map.get() == this && sq->gfx()->parent() == squaresLayer_) sq->drawGraphics();
        }
    }
    MapSquareGraphics::endArtRound();
}

void Map::refreshAllDataOverlays() {
    forceUpdateGraphics();
}

void Map::recalculateFortWalls(const MapSquarePtr& square) {
    if (!square) return;
    square->updateGraphics();
    for (auto& sq : square->adjacentSquares())
        sq->updateGraphics();
}

void Map::calculateHiddenUnderFog() {
    for (auto& sq : allSquares) {
        // This pass only lifts fog and never puts it back: scouted and fortified squares uncover
        // themselves and their surroundings, the rest keep their flag.
        if (!sq->isScouted() && !sq->isFortified()) continue;
        sq->setHiddenUnderFog(false);
        for (auto& n : sq->adjacentSquares())
            n->setHiddenUnderFog(false);
        // The diagonal neighbours, from the grid: a square's own list of them
        // is a pass over the whole map, made when the square is scouted.
        const std::pair<int, int> cells[] = {sq->coords(),
                                             sq->doubleSize() ? sq->secondCoords() : sq->coords()};
        // A single square at (5, 5) uncovers (4, 4), (4, 6), (6, 4) and (6, 6). It goes through
        // its one cell twice, which changes nothing. For a double square, a diagonal of one cell
        // can be the square itself, hence the test against sq.
        for (auto [cx, cy] : cells)
            for (int dx : {-1, 1})
                for (int dy : {-1, 1})
                    if (auto n = getMapsquare(cx + dx, cy + dy); n && n != sq) n->setHiddenUnderFog(false);
    }
}

// ---- the view ------------------------------------------------------------------------------------

Point Map::screenPosition(const MapSquare& square) const {
    Point anchor = square.location();
    // Adding the map's position is enough only while the squares layer sits unscaled at the map's
    // origin.
    return {x() + anchor.x, y() + anchor.y};
}

bool Map::moveView(Point delta, Step step) {
    auto police = step == Step::Drag || step == Step::Momentum ? firstPoliceStation() : nullptr;
    Point middle{Config::stageSize.width / 2, Config::stageSize.height / 2};
    double before = police ? manhattan(screenPosition(*police), middle) : 0;
    // The move is made first and judged afterwards, because the checks below read positions from
    // the map itself. A refused step is taken back.
    setPosition(x() + delta.x, y() + delta.y);
    // A jump can bring in squares that were hidden as far away, so they are shown at once and not
    // on the next frame.
    if (step == Step::Jump) cullOffscreenSquares();
    if (step == Step::Slide || step == Step::Jump) return true;
    // A step that brings the centre square nearer to the middle of the stage is accepted even if
    // stepAllowed would refuse it. A view that has ended up too far out can thus be dragged back.
    if (police && manhattan(screenPosition(*police), middle) < before) return true;
    if (stepAllowed()) return true;
    setPosition(x() - delta.x, y() - delta.y);
    momentumRunning_ = false;
    momentum_ = {};
    return false;
}

bool Map::stepAllowed() const {
    // One visible anchor inside this inner frame is enough. On a stage 1000 wide, x must lie
    // strictly between 200 and 900. Squares hidden under fog do not count, or the player could
    // drag into empty fog.
    double right = Config::stageSize.width - 100, bottom = Config::stageSize.height - 100;
    for (auto& sq : allSquares) {
        if (!Config::DISABLE_FOGOFWAR && sq->hiddenUnderFog()) continue;
        Point p = screenPosition(*sq);
        if (p.x > 200 && p.x < right && p.y > 200 && p.y < bottom) return true;
    }
    return false;
}

void Map::centerMap(const MapSquarePtr& square, bool slide) {
    if (!square) {
        Utils::logError("Tried to center map on a null square");
        return;
    }
    if (Config::LIGHT_ANIMATIONS) slide = false;
    if (!slide) {
        Point p = screenPosition(*square);
        // An anchor at (500, 400) moves the map by (180, -100) to reach (680, 300).
        moveView({CENTERED_SQUARE_POS_BASE.x - p.x, CENTERED_SQUARE_POS_BASE.y - p.y}, Step::Jump);
        return;
    }
    // Only the target is noted here; slideFrame does the moving. A call during a slide replaces
    // the target and starts again from speed 0.
    slideTarget_ = square;
    slideSpeed_ = 0;
    slideRunning_ = true;
    listenForFrames();
}

void Map::slideFrame() {
    auto target = slideTarget_.lock();
    if (!target) {
        Utils::logError("sliding square was null");
        slideSpeed_ = 0;
        slideRunning_ = false;
        return;
    }
    Point p = screenPosition(*target);
    // Measured afresh each frame, so the slide still arrives if something else moves the map
    // meanwhile.
    Point offset{CENTERED_SQUARE_POS_BASE.x - p.x, CENTERED_SQUARE_POS_BASE.y - p.y};
    slideSpeed_ = std::min(slideSpeed_ + SLIDE_ACCELERATION, SLIDE_MAX_SPEED);
    double length = std::hypot(offset.x, offset.y);
    // The speed grows 5, 10, 15 up to 45. From 500 units away, nine frames cover 225, six more
    // cover 270, and the sixteenth moves the last 5 exactly instead of overshooting.
    if (length < slideSpeed_) {
        moveView(offset, Step::Slide);
        slideSpeed_ = 0;
        slideRunning_ = false;
        slideTarget_.reset();
        return;
    }
    // Dividing by the length keeps the direction: an offset of (300, 400) at speed 5 moves (3, 4).
    // The length is at least the speed here, so it is never zero.
    moveView({offset.x * slideSpeed_ / length, offset.y * slideSpeed_ / length}, Step::Slide);
}

// ---- touches -----------------------------------------------------------------------------------

MapSquarePtr Map::getSquareUnderPoint(Point stagePoint) {
    // Undoes the diamond projection. With cells 100 by 50, the point (100, 100) gives 2 - 1 = 1
    // and 2 + 1 = 3, so cell (1, 3). Either cell of a double square gives the same square.
    Point p = squaresLayer_->globalToLocal(stagePoint);
    double w = MapSquare::WIDTH(), h = MapSquare::HEIGHT();
    // Signed: a point beyond the forest ring lies outside the grid and is
    // nobody's, not the mirror-image cell inside it.
    int x = static_cast<int>(Utils::roundHalfUp(p.y / h - p.x / w));
    int y = static_cast<int>(Utils::roundHalfUp(p.y / h + p.x / w));
    return getMapsquare(x, y);
}

Point Map::pointerInDesignUnits() const {
    auto* rt = platform::Runtime::tryCurrent();
    if (!rt) return lastPoint_;
    return Context::adjustedStagePoint(rt->stage()->pointerPosition());
}

void Map::listenForFrames() {
    if (frameListener_) return;
    frameListener_ =
        addEventListener(platform::EventType::EnterFrame, [this](platform::Event&) { onFrame(); });
}

namespace {
// One touch-up listener on the stage serves every map of the run.
struct TouchUpListener {
    std::weak_ptr<platform::DisplayObject> stage;
    platform::ListenerId id = 0;
};
TouchUpListener& touchUpListener() {
    static TouchUpListener l;
    return l;
}
const platform::ResetRegistrar registered("Map", [] {
    // The listener's record is static and would otherwise carry over into the next run.
    auto& l = touchUpListener();
    if (auto stage = l.stage.lock()) stage->removeEventListener(l.id);
    l = {};
});
}  // namespace

void Map::listenForTouchUp() {
    auto& listening = touchUpListener();
    auto* rt = platform::Runtime::tryCurrent();
    if (!rt || listening.stage.lock() == rt->stage()) return;
    listening.stage = rt->stage();
    // The map is looked up at the time of the release and not captured, so a replaced map is not
    // kept alive. Listening on the stage also catches releases away from the map.
    listening.id = Context::addStageEventListener(platform::EventType::MouseUp, [](platform::Event& e) {
        if (auto& map = Context::map; map && map->touchDown()) map->mouseUp(e);
    });
}

void Map::touchBegan(const platform::Event& e) {
    listenForTouchUp();
    listenForFrames();
    touchDown_ = true;
    draggingNotClicking = false;
    startPoint_ = lastPoint_ = Context::adjustedStagePoint({e.stageX, e.stageY});
    recentPositions_.clear();
    // A new touch stops the fling of the last one.
    momentumRunning_ = false;
    momentum_ = {};
    if (!moveListener_) {
        // The stage holds this listener, so it gets a weak pointer and cannot keep the map alive.
        std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
        moveListener_ =
            Context::addStageEventListener(platform::EventType::MouseMove, [weak](platform::Event& ev) {
                if (auto map = weak.lock()) map->touchMoved(ev);
            });
    }
}

void Map::touchMoved(const platform::Event& e) {
    if (!touchDown_) return;
    Point p = Context::adjustedStagePoint({e.stageX, e.stageY});
    // The threshold is in device pixels and the points in design units: at a scale of 2 the 25
    // pixels become 12.5 units. Once passed, the touch stays a drag even if it returns to its
    // start.
    if (!draggingNotClicking && manhattan(p, startPoint_) > DRAG_DISTANCE / Config::stageScale)
        draggingNotClicking = true;
    if (!draggingNotClicking) return;
    // lastPoint_ stays at the start until the drag is recognised, so the first step makes up the
    // whole distance travelled so far.
    moveView({p.x - lastPoint_.x, p.y - lastPoint_.y}, Step::Drag);
    // Moves on even after a refused step, so turning back takes effect at once.
    lastPoint_ = p;
}

void Map::mouseUp(const platform::Event&) {
    touchDown_ = false;
    if (moveListener_) {
        Context::removeStageEventListener(moveListener_);
        moveListener_ = 0;
    }
    // draggingNotClicking is left set after the release and is cleared by the next touch. Without
    // a frame during the touch there are no samples, and no fling.
    if (!draggingNotClicking || recentPositions_.empty()) return;
    Point first = recentPositions_.front(), sum;
    for (size_t i = 1; i < recentPositions_.size(); ++i) {
        sum.x += recentPositions_[i].x - first.x;
        sum.y += recentPositions_[i].y - first.y;
    }
    // The first sample counts in the divisor with an offset of 0: x positions 100, 110 and 130
    // give (10 + 30) / 3, about 13.3 units a frame.
    double n = static_cast<double>(recentPositions_.size());
    momentum_ = {sum.x / n, sum.y / n};
    momentumRunning_ = true;
}

void Map::onFrame() {
    if (touchDown_) {
        // Sampled once a frame, not once an event, so differences between samples are travel per
        // frame. The latest three are kept.
        recentPositions_.push_back(pointerInDesignUnits());
        if (recentPositions_.size() > 3) recentPositions_.erase(recentPositions_.begin());
    }
    if (momentumRunning_) momentumFrame();
    if (sliding()) slideFrame();
    // Comes last, so it judges the position that this frame's movement has reached.
    cullOffscreenSquares();
}

void Map::cullOffscreenSquares() {
    Point at{x(), y()};
    // Visibility depends on the map's position, so an unmoved map needs no pass over its squares.
    if (culledAt_ == at) return;
    culledAt_ = at;
    // Generous bounds around each anchor: tall buildings, a second cell,
    // the horde marker and a highlight's glow all stay inside them.
    double w = MapSquare::WIDTH(), h = MapSquare::HEIGHT();
    double right = Config::stageSize.width, bottom = Config::stageSize.height;
    for (auto& sq : allSquares) {
        Point p = screenPosition(*sq);
        // The margin is largest below, since a picture can rise far above its anchor. With cells
        // 100 by 50 on a stage 1000 by 600, anchors between -150 and 1150 across and -100 and 800
        // down stay visible.
        bool near = p.x > -1.5 * w && p.x < right + 1.5 * w && p.y > -2 * h && p.y < bottom + 4 * h;
        if (sq->gfx()->visible() != near) sq->gfx()->setVisible(near);
    }
}

void Map::momentumFrame() {
    if ((momentum_.x == 0 && momentum_.y == 0) || touchDown_) {
        momentumRunning_ = false;
        return;
    }
    // After a refusal moveView has already cleared the momentum.
    if (!moveView(momentum_, Step::Momentum)) return;
    // Starting at 10, the steps are 10, 7.4, 5.5, 4.1, 3.0 and 2.2; the next would be 1.7, below
    // 2, so the fling ends. Both directions must fall below 2.
    momentum_ = {momentum_.x / momentumFriction, momentum_.y / momentumFriction};
    if (std::abs(momentum_.x) < 2 && std::abs(momentum_.y) < 2) {
        momentumRunning_ = false;
        momentum_ = {};
    }
}

}  // namespace haldrune
