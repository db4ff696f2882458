/*
 * Converts rectangles to whole pixels and manages the cairo surface behind a layer. A layer is
 * drawn through its context first; finishDrawing() then ends that and makes row() usable, and
 * pixelsChanged() must follow direct writes.
 */
#include "platform/render/render_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Keeps rectangles of absurd or infinite extent within what an int holds.
int clampToInt(double v) {
    // Two edges within this limit differ by at most 2^29, so widths still fit an int.
    constexpr double lim = 1 << 28;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -lim, lim));
}
}  // namespace

IntRect IntRect::around(const Rect& r) {
    if (r.empty()) return {};
    int x0 = clampToInt(std::floor(r.x)), y0 = clampToInt(std::floor(r.y));
    int x1 = clampToInt(std::ceil(r.right())), y1 = clampToInt(std::ceil(r.bottom()));
    return {x0, y0, x1 - x0, y1 - y0};
}

IntRect IntRect::snapped(const Rect& r) {
    if (r.empty()) return {};
    int x0 = clampToInt(std::floor(r.x + 0.5)), y0 = clampToInt(std::floor(r.y + 0.5));
    int x1 = clampToInt(std::floor(r.right() + 0.5)), y1 = clampToInt(std::floor(r.bottom() + 0.5));
    return {x0, y0, x1 - x0, y1 - y0};
}

IntRect IntRect::intersected(const IntRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Layer::Layer(const IntRect& area, cairo_antialias_t antialias) : area_(area) {
    // Even an empty area gets a 1 by 1 surface, while width() and height() still report the area.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, area.w), std::max(1, area.h));
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, antialias);
}

Layer::~Layer() {
    if (cr_) cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Layer::finishDrawing() {
    if (cr_) cairo_destroy(cr_);
    cr_ = nullptr;
    // Pending drawing must reach memory before the pixels are accessed directly.
    cairo_surface_flush(surface_);
    data_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

uint32_t* Layer::row(int y) const {
    // The stride counts bytes, so it is applied before the cast.
    return reinterpret_cast<uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_);
}

void Layer::pixelsChanged() {
    cairo_surface_mark_dirty(surface_);
}

}  // namespace platform
