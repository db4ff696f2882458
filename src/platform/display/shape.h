#pragma once

#include <cairo.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

// Pixels of a vector source drawn at one device scale. `origin` is where the
// surface's top-left pixel sits in the source's coordinates times the scale.
struct RasterImage {
    cairo_surface_t* surface = nullptr;  // ARGB32, premultiplied
    int originX = 0, originY = 0;        // device pixels
    double scaleX = 1, scaleY = 1;
    RasterImage() = default;
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;
    ~RasterImage();
};

// A rectangle of one colour: filled where its raster would land, as fast as
// copying that raster and without keeping one (a full-screen veil would take
// megabytes).
struct SolidFill {
    Rect rect;  // in the source's coordinates
    double red = 0, green = 0, blue = 0, alpha = 1;
};

// Vector content shared by any number of shapes: art leaves (drawn by
// librsvg) and code-drawn graphics. It keeps its rasterisations per device
// scale, so a picture used many times is drawn once.
//
// Kept rasters are bounded by trimRasters(), which the window calls now and
// then: a raster neither drawn nor shown for a few rounds goes (the splash's
// background once it has gone, a hidden menu's, a scale no longer drawn),
// and is made again if it is needed again. Without trimRasters() every
// raster is kept for as long as its source lives.
class VectorSource {
public:
    VectorSource() = default;
    VectorSource(const VectorSource&) = delete;
    VectorSource& operator=(const VectorSource&) = delete;
    virtual ~VectorSource();
    virtual Rect bounds() const = 0;
    // Where the drawing can put ink, inside bounds(): what a raster covers.
    virtual Rect inkBounds() const { return bounds(); }
    virtual void draw(cairo_t* cr) const = 0;
    virtual bool hitTest(Point p) const { return bounds().contains(p); }
    // Set when the whole drawing is one plain rectangle of one colour.
    virtual std::optional<SolidFill> solidFill() const { return std::nullopt; }

    // The source drawn at this scale, made on first use and kept.
    std::shared_ptr<const RasterImage> raster(double scaleX, double scaleY) const;
    void clearRasters() const;
    size_t rasterCount() const;
    // The bytes of pixels this source keeps.
    size_t rasterBytes() const;
    // An owner that draws the source again now and then (the square art,
    // into the squares' looks) keeps its rasters through trimRasters while
    // it holds them, as a shape on a stage does; it bounds them itself.
    void holdRasters() const { ++heldByOwners_; }
    void letGoOfRasters() const { --heldByOwners_; }

    // One round of the bound on kept rasters. A source with a shape on a
    // stage keeps the raster it was drawn from last; any other raster goes
    // once it has not been drawn for `keptRounds` rounds, a large one (a
    // megabyte, a backdrop) after `keptRoundsLarge`.
    static void trimRasters(int keptRounds, int keptRoundsLarge);
    // The large rasters of sources no shape on a stage shows go at once.
    static void dropLargeOffStage();
    // The bytes of pixels kept by every source.
    static size_t keptRasterBytes();
    // The bytes of the rasters clearRasters() has let go, all sources together.
    static size_t clearedRasterBytes();

private:
    struct Kept {
        std::shared_ptr<const RasterImage> image;
        uint64_t drawnRound = 0;
        size_t bytes() const;
    };
    // The bytes of rasters_; under mutex_.
    size_t keptBytes() const;
    friend struct RasterRegistry;
    mutable std::mutex mutex_;
    mutable std::map<std::pair<long, long>, Kept> rasters_;
    friend class Shape;
    void shownBy(int shapes) const { onStage_ += shapes; }
    // The shapes on a stage that show this source.
    mutable std::atomic<int> onStage_{0};
    mutable std::atomic<int> heldByOwners_{0};
};

// Code-drawn vector graphics.
class Graphics : public VectorSource {
public:
    void clear();
    void beginFill(uint32_t rgb, double alpha = 1);
    void endFill();
    void lineStyle(double width, uint32_t rgb = 0, double alpha = 1);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);  // quadratic
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipse);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    Rect bounds() const override;
    void draw(cairo_t* cr) const override;

private:
    enum class Op { Fill, EndFill, Line, Move, LineTo, Curve, Rect, RoundRect, Ellipse };
    struct Cmd {
        Op op;
        double v[6] = {0, 0, 0, 0, 0, 0};
        uint32_t rgb = 0;
    };
    void push(Cmd c);
    std::vector<Cmd> cmds_;
};

class Shape : public DisplayObject {
public:
    DisplayKind kind() const override { return DisplayKind::Shape; }
    // The shape's own code-drawn graphics (created on first use; replaces any
    // shared source).
    Graphics& graphics();
    const std::shared_ptr<const VectorSource>& source() const { return source_; }
    void setSource(std::shared_ptr<const VectorSource> s);

    Rect contentBounds() const override;
    HitResult hitTestLocal(Point local, bool forPointer) const override;
    void notifyStage(bool added) override;

private:
    std::shared_ptr<const VectorSource> source_;
    std::shared_ptr<Graphics> own_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace platform
