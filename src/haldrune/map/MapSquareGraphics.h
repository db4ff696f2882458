#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/color.h"
#include "platform/display/geom.h"

namespace haldrune {

class MapSquare;
class VanticBitmap;

// Paints one map square as a stack of flat pictures: ground, fort walls,
// building, resource icon, mission icon, horde marker; fog only at the rim of
// the fog. Every picture shares the pixels of a rasterisation kept in the
// class-wide caches, one per distinct look. A painter keeps nothing worth
// keeping: the square makes a new one each time it is redrawn.
//
// The season flag lives here because the pictures follow it; the rules read
// it through Fort::isWinter.
class MapSquareGraphics {
public:
    static inline bool isWinter = false;
    // The one horde marker of the map and where its picture sits by itself.
    static inline platform::BitmapPtr MOB_INDICATOR_BITMAP;
    static inline platform::Point MOB_INDICATOR_POSITION;
    // "none", "darken", "brighter", the tints "red_hl", "yellow_hl",
    // "green_hl" and the darkened tints "red", "yellow", "green".
    static const std::map<std::string, platform::ColorTransform>& COLOR_TRANSFORMS();

    explicit MapSquareGraphics(std::shared_ptr<MapSquare> square);

    void updateGraphics();

    bool isDarkened() const;
    bool showingOverlayColor() const;
    bool isHighlighted() const;
    bool isBeyondFog() const;
    // The overlay's transform name for this square, "" for none.
    std::string overlayColor() const;
    // The walls along the square's upper edges, joined: "-ne-", "-nw-", and
    // for a second cell "-ene-" or "-wnw-"; "" for none.
    std::string wallLabel() const;

    // Takes the horde marker off the map, wherever it is.
    static void clearMobIndicator();
    // The square art's vector sources keep a raster of their own at every
    // scale they were drawn at, which only the caches' pictures were made
    // from: after a round of drawing they are let go (drawn again, the same,
    // if a new look of the art is needed).
    static void releaseArtRasters();
    // What those rasters may keep while a round makes looks: past it, the
    // art drawn longest ago lets its rasters go first.
    static constexpr size_t kArtRasterBudget = size_t(4) << 20;
    // The bytes the square art's rasters keep now (tests).
    static size_t artRasterBytes();
    // Forgets every cached rasterisation but the horde marker's. Pictures on
    // the map keep their own share of the pixels until they are redrawn.
    static void disposeCache();
    // Spring again, no cached pictures, no marker (tests).
    static void reset();

    // Rasterisations made since the last reset, and the looks now cached,
    // as "cache:key" (tests and benchmarks).
    static int rasterisations();
    static std::vector<std::string> cachedLooks();

    const std::shared_ptr<MapSquare> mapsquare;
    std::vector<platform::BitmapPtr> baseBitmaps;
    platform::BitmapPtr buildingBitmap;

private:
    std::string overlay_;
    // What the square is to show, bottom first, put on it by show().
    std::vector<platform::DisplayObjectPtr> layers_;

    void addFog();
    void addBase();
    void addWalls();
    void addBuilding();
    void addResourceIcons();
    void addMissionIcon();
    void addMobIndicator();
    void addHighlight();
    void addSquareInfo();
    void show(bool replace = false);
    platform::BitmapPtr addIcon(const std::shared_ptr<VanticBitmap>& picture);
    bool needsWall(int x, int y) const;
};

}  // namespace haldrune
