/*
 * Holds pixels in a cairo image surface and numbers their changes, so that pictures built from
 * them can tell when they are stale. Drawing, filling and disposing end in changed(), which takes
 * the next value of one global counter, stores it in the bitmap and, for pixels that a Bitmap
 * shows, copies it to a second counter. After dispose the object stays usable: drawing does
 * nothing and reading a pixel gives 0.
 */
#include "platform/display/bitmap.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/renderer.h"

namespace platform {

namespace {
// The second counter takes over values of the first, so it can jump, say from 3 to 7, when bitmaps
// that were not shown changed in between.
uint64_t g_bitmapRevision = 0, g_shownRevision = 0;
}  // namespace

uint64_t bitmapDataRevision() {
    return g_bitmapRevision;
}

uint64_t shownBitmapDataRevision() {
    return g_shownRevision;
}

void BitmapData::changed() {
    markDisplayChanged();
    revision_ = ++g_bitmapRevision;
    if (shown_) g_shownRevision = revision_;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    // cairo gets at least 1 x 1 pixel, while width_ and height_ keep the 0 of an empty bitmap.
    surface_ = cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                          std::max(1, width_), std::max(1, height_));
    // A new cairo surface is already all zero, so only a transparent bitmap with fill 0 can skip
    // the fill.
    if (fillArgb != 0 || !transparent) fillRect({0, 0, double(width_), double(height_)}, fillArgb);
}

BitmapData::BitmapData(cairo_surface_t* surface) {
    surface_ = cairo_surface_reference(surface);
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    transparent_ = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

BitmapData::~BitmapData() {
    dispose();
}

std::shared_ptr<BitmapData> BitmapData::fromPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface rather than null, and it has to be released
        // too.
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto d = std::make_shared<BitmapData>(s);
    // The BitmapData took its own reference, so the one from loading is dropped here.
    cairo_surface_destroy(s);
    return d;
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* ct,
                      const Rect* clip, bool smoothing) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    if (clip) {
        // Set before the matrix is passed on, so the clip is in pixels of this bitmap, not in the
        // source's coordinates.
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    if (!smoothing) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Renderer::renderObject(source, cr, matrix, ct);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    changed();
}

void BitmapData::fillRect(const Rect& r, uint32_t argb) {
    if (!surface_) return;
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces the pixels, alpha included. With the default operator a fill of 0 would
    // leave them as they were instead of clearing them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    double a = transparent_ ? ((argb >> 24) & 0xFF) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, a);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    changed();
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                    static_cast<std::ptrdiff_t>(x) * 4);
    // The top byte of an RGB24 pixel is undefined in cairo, so it is set to opaque.
    if (!transparent_) return p | 0xFF000000u;
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    // Undoes cairo's premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (64
    // * 255 + 64) / 128 = 128. Alpha 0 has returned by now, which avoids a division by zero.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

void BitmapData::dispose() {
    if (surface_) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        // Inside the check, so a second dispose, or the destructor after one, does not count as
        // another change.
        changed();
    }
}

bool BitmapData::writePng(const std::string& path) const {
    if (!surface_) return false;
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Bitmap::setBitmapData(BitmapDataPtr d) {
    data_ = std::move(d);
    if (data_) data_->markShown();
    invalidate();
}

void Bitmap::setSmoothing(bool v) {
    if (v != smoothing_) smoothing_ = v, invalidate();
}

Rect Bitmap::contentBounds() const {
    if (!data_ || data_->disposed()) return {};
    return {0, 0, double(data_->width()), double(data_->height())};
}

}  // namespace platform
