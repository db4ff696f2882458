#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_object.h"

namespace platform {

// Pixels that any number of Bitmap objects share.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0);
    // Wraps an existing ARGB32 surface (takes a reference).
    explicit BitmapData(cairo_surface_t* surface);
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;
    ~BitmapData();

    static std::shared_ptr<BitmapData> fromPng(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    // The pixels, or nullptr after dispose.
    cairo_surface_t* surface() const { return surface_; }

    // Draws a display object (on the stage or not) with `matrix` from its own
    // coordinates into these pixels.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* ct = nullptr,
              const Rect* clip = nullptr, bool smoothing = true);
    void fillRect(const Rect& r, uint32_t argb);
    // Unpremultiplied 0xAARRGGBB.
    uint32_t getPixel32(int x, int y) const;

    void dispose();
    bool disposed() const { return surface_ == nullptr; }
    // The bitmapDataRevision() of the last change of these pixels, which
    // only draw, fillRect and dispose change.
    uint64_t revision() const { return revision_; }
    bool writePng(const std::string& path) const;
    // Marks the pixels as shown by a Bitmap: their changes from then on count
    // in shownBitmapDataRevision().
    void markShown() const { shown_ = true; }

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    uint64_t revision_ = 0;
    mutable bool shown_ = false;
    void changed();
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

// Counts every change of any bitmap's pixels; pictures that hold bitmaps are
// drawn again after one.
uint64_t bitmapDataRevision();
// The bitmapDataRevision() of the last change of pixels that a Bitmap shows
// or showed: pixels drawn before any Bitmap shows them do not count, so that
// making a new picture does not send pictures that hold bitmaps looking.
uint64_t shownBitmapDataRevision();

class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(BitmapDataPtr data) : data_(std::move(data)) {
        if (data_) data_->markShown();
    }
    DisplayKind kind() const override { return DisplayKind::Bitmap; }

    const BitmapDataPtr& bitmapData() const { return data_; }
    void setBitmapData(BitmapDataPtr d);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    Rect contentBounds() const override;

private:
    BitmapDataPtr data_;
    bool smoothing_ = true;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
