#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <mutex>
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

// Vector content shared by any number of shapes: art leaves (drawn by
// librsvg) and code-drawn graphics. It keeps its rasterisations per device
// scale, so a picture used many times is drawn once.
class VectorSource {
public:
    virtual ~VectorSource() = default;
    virtual Rect bounds() const = 0;
    virtual void draw(cairo_t* cr) const = 0;
    virtual bool hitTest(Point p) const { return bounds().contains(p); }

    // The source drawn at this scale, made on first use and kept.
    std::shared_ptr<const RasterImage> raster(double scaleX, double scaleY) const;
    void clearRasters() const;
    size_t rasterCount() const;

private:
    mutable std::mutex mutex_;
    mutable std::map<std::pair<long, long>, std::shared_ptr<const RasterImage>> rasters_;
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

private:
    std::shared_ptr<const VectorSource> source_;
    std::shared_ptr<Graphics> own_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace platform
