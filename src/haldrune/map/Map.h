#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"
#include "platform/display/geom.h"

namespace platform {
class Stage;
}  // namespace platform

namespace haldrune {

class MapSquare;
class MapSquareType;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using MapSquareTypePtr = std::shared_ptr<MapSquareType>;

// The city of the game in progress, as a model and as the scrolling view
// that shows it: W x W city cells framed by a ring of forest cells, so both
// coordinates run from 0 to W + 1.
class Map : public platform::Container {
public:
    static inline const std::string MAPSIZE_8x8 = "small";
    static inline const std::string MAPSIZE_10x10 = "typical";
    static inline const std::string MAPSIZE_12x12 = "big";
    static inline const std::string MAPSIZE_16x16 = "huge";
    static inline const std::vector<std::string> MAPSIZES = {MAPSIZE_8x8, MAPSIZE_10x10, MAPSIZE_12x12,
                                                             MAPSIZE_16x16};
    // Where centring brings a square's anchor, in design units.
    static inline const platform::Point CENTERED_SQUARE_POS_BASE{680, 300};
    static constexpr double momentumFriction = 1.35;
    // Device pixels of travel after which a touch is a drag, not a tap.
    static constexpr double DRAG_DISTANCE = 25;
    static constexpr double SLIDE_ACCELERATION = 5;
    static constexpr double SLIDE_MAX_SPEED = 45;

    // W, from the fort's map size (10, logged, without a fort or for an
    // unknown size).
    static int squaresWide();
    static int squaresHigh() { return squaresWide(); }
    // The size key equal to the text ignoring case; "typical" otherwise.
    static std::string getMapsize(const std::optional<std::string>& text);

    Map();
    ~Map() override;

    std::vector<MapSquarePtr> allSquares;
    int numFortifyableSquares = 0;
    // Until the map is finished squares are not drawn, neighbour lookups are
    // refused and food gains are no produce.
    bool doneLoading = false;
    // The current or last touch travelled far enough to be a drag.
    bool draggingNotClicking = false;

    // ---- the model ------------------------------------------------------------------------------
    // None outside the grid.
    MapSquarePtr getMapsquare(int x, int y);
    void addSquare(const MapSquarePtr& square);
    // With the forest ring added and before the neighbours are first read
    // (which draws their order), beforeNeighbours runs: a saved game puts
    // back the orders it holds there.
    void loadComplete(const std::function<void()>& beforeNeighbours = nullptr);
    std::pair<int, int> centerPoint() const;
    // The police station of the start block.
    MapSquarePtr firstPoliceStation();

    std::vector<MapSquarePtr> unfortifiedSquares() const;
    std::vector<MapSquarePtr> fortAdjacentSquares() const;
    // The sources of a night attack.
    std::vector<MapSquarePtr> attackingSquares() const;
    // The squares whose zombies move.
    std::vector<MapSquarePtr> zombifiedSquares() const;
    // Where zombies may appear; non-zero distances bound the distance to the
    // fort, and the horde ignores the cap on zombies per square.
    std::vector<MapSquarePtr> spawnSquares(int minDistance = 0, int maxDistance = 0,
                                           bool forMob = false) const;
    // One square drawn from the reclaimed ("true"), the unreclaimed ("false")
    // or all squares, of one kind when given.
    MapSquarePtr randomSquare(const std::optional<std::string>& fortified = std::nullopt,
                              const MapSquareTypePtr& type = nullptr) const;
    // In place: the final defence square last, safe squares after unsafe
    // ones, otherwise the most endangered first.
    static std::vector<MapSquarePtr>& sortSquaresByDanger(std::vector<MapSquarePtr>& squares);

    // ---- the view -------------------------------------------------------------------------------
    const platform::ContainerPtr& squaresLayer() const { return squaresLayer_; }
    // Above every square and transparent to touches.
    const platform::ContainerPtr& fogOfWarContainer() const { return fogOfWarContainer_; }

    void forceUpdateGraphics();
    // A square's pictures are rebuilt once, however often it changed, before
    // the stage is next drawn, hit-tested or looked at (Stage::prepare);
    // without a runtime at once.
    void requestGraphics(const MapSquarePtr& square);
    // Rebuilds every square asked for since the last time.
    void drawPendingGraphics();
    void refreshAllDataOverlays();
    // The square and its edge neighbours, so that the walls follow the fort.
    void recalculateFortWalls(const MapSquarePtr& square = nullptr);
    void calculateHiddenUnderFog();
    void centerMap(const MapSquarePtr& square, bool slide = true);
    // The square whose cell lies under a stage point, or none.
    MapSquarePtr getSquareUnderPoint(platform::Point stagePoint);
    // Ends a touch of the map (the stage-wide touch-up handler calls it).
    void mouseUp(const platform::Event& e);

    // A square's anchor on the screen, in design units.
    platform::Point screenPosition(const MapSquare& square) const;
    bool touchDown() const { return touchDown_; }
    platform::Point momentum() const { return momentum_; }
    bool sliding() const { return slideRunning_; }

private:
    enum class Step { Drag, Momentum, Slide, Jump };

    // Cells by [x][y]; sized from the map size when the first square arrives.
    std::vector<std::vector<MapSquarePtr>> grid_;
    // Squares pushed out of the grid by an overlapping one: kept alive for
    // whatever still points at them, never drawn or counted.
    std::vector<MapSquarePtr> displaced_;
    platform::ContainerPtr squaresLayer_;
    platform::ContainerPtr fogOfWarContainer_;
    platform::BitmapPtr touchArea_;

    bool touchDown_ = false;
    platform::Point startPoint_, lastPoint_;
    std::vector<platform::Point> recentPositions_;
    platform::Point momentum_;
    bool momentumRunning_ = false;
    platform::ListenerId moveListener_ = 0;
    bool slideRunning_ = false;
    std::weak_ptr<MapSquare> slideTarget_;
    double slideSpeed_ = 0;
    platform::ListenerId frameListener_ = 0;
    std::optional<platform::Point> culledAt_;
    // In the order first asked for, as the fog's pictures were always added.
    std::vector<std::weak_ptr<MapSquare>> pendingGraphics_;
    std::weak_ptr<platform::Stage> prepareStage_;
    uint64_t prepareHook_ = 0;

    void attachLayers();
    void makeGrid();
    bool inGrid(int x, int y) const;
    void setCell(int x, int y, const MapSquarePtr& square);
    void displace(const MapSquarePtr& square);
    void placeOnTop(const MapSquarePtr& square);
    void sizeTouchArea();

    bool moveView(platform::Point delta, Step step);
    bool stepAllowed() const;
    void touchBegan(const platform::Event& e);
    void touchMoved(const platform::Event& e);
    void listenForFrames();
    // Hides the pictures of squares far off the screen, so that drawing a
    // frame does not walk them.
    void cullOffscreenSquares();
    void onFrame();
    void momentumFrame();
    void slideFrame();
    platform::Point pointerInDesignUnits() const;
    static void listenForTouchUp();
};

using MapPtr = std::shared_ptr<Map>;

}  // namespace haldrune
