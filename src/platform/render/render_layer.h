#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "platform/display/geom.h"

namespace platform {

// A rectangle of whole device pixels.
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    // The smallest pixel rectangle that holds r.
    static IntRect around(const Rect& r);
    // r with each edge rounded to the nearest pixel edge.
    static IntRect snapped(const Rect& r);
    IntRect intersected(const IntRect& o) const;
    IntRect grown(int dx, int dy) const { return {x - dx, y - dy, w + 2 * dx, h + 2 * dy}; }
    bool operator==(const IntRect&) const = default;
};

// An offscreen ARGB32 picture covering a rectangle of the target's device
// pixels. Draw through cr() in its own pixels (0,0 is the rectangle's
// corner); after finishDrawing() the pixels may be worked on directly.
class Layer {
public:
    Layer(const IntRect& area, cairo_antialias_t antialias);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer();

    // False when the pixels could not be made (nothing should be drawn).
    bool valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return area_.w; }
    int height() const { return area_.h; }
    // The layer's own pixels: 0, 0, width, height.
    IntRect bounds() const { return {0, 0, area_.w, area_.h}; }

    // Ends drawing through cr() so that the pixels can be read and changed.
    void finishDrawing();
    // Premultiplied ARGB pixels of one row.
    uint32_t* row(int y) const;
    // Tells cairo that the pixels were changed directly.
    void pixelsChanged();

private:
    IntRect area_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
};

}  // namespace platform
