/*
 * Draws a display object into a pixel buffer once and then makes bitmaps that share it. The
 * constructor works in pixels while drawing and afterwards turns the bounds back into stage units,
 * which makeBitmap uses for placement. An empty object or a failed draw leaves no buffer, and
 * makeBitmap then logs an error and returns an empty bitmap, not null.
 */
#include "haldrune/gui/VanticBitmap.h"

#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "platform/services/runtime.h"

namespace haldrune {

using namespace platform;

namespace {
void setQuality(Stage::Quality q) {
    if (auto* rt = Runtime::tryCurrent()) rt->stage()->setQuality(q);
}
Stage::Quality defaultQuality() {
    return Config::DEFAULT_STAGE_QUALITY == "low" ? Stage::Quality::Low : Stage::Quality::High;
}
}  // namespace

bool VanticBitmap::scaleBitmaps() {
    return Config::scaleBitmaps && Config::stageScale != 1;
}

VanticBitmap::VanticBitmap(const DisplayObjectPtr& object, double gutter, std::optional<Rect> given,
                           bool transparent, uint32_t background) {
    if (!object) {
        Utils::log("object is empty.");
        return;
    }
    objectX_ = object->x();
    objectY_ = object->y();
    Rect b = given ? *given : object->getBounds(object.get());
    if (b.width == 0 || b.height == 0) {
        Utils::log("object is empty.");
        return;
    }
    // The gutter is added on every side before scaling, so it grows with the object. Bounds of {0,
    // 0, 100, 40} with gutter 1 become {-1, -1, 102, 42}; at stage scale 2 they are {-2, -2, 204,
    // 84}, giving a buffer of 204 by 84 pixels.
    b = {b.x - gutter, b.y - gutter, b.width + 2 * gutter, b.height + 2 * gutter};
    double sx = object->scaleX(), sy = object->scaleY();
    if (sx != 1 || sy != 1) b = {b.x * sx, b.y * sy, b.width * sx, b.height * sy};
    bool scaled = scaleBitmaps();
    double s = Config::stageScale;
    if (scaled) b = {b.x * s, b.y * s, b.width * s, b.height * s};
    bounds_ = b;
    setQuality(Stage::Quality::High);
    try {
        int w = static_cast<int>(std::ceil(std::abs(b.width))),
            h = static_cast<int>(std::ceil(std::abs(b.height)));
        bitmapData_ = std::make_shared<BitmapData>(w, h, transparent, background);
        Matrix m = Matrix::scaling(sx, sy);
        if (scaled) m = Matrix::scaling(s, s) * m;
        // Bounds are already scaled, so the shift comes after the scaling: in the example it adds
        // 2 to both axes and brings the corner to pixel 0, 0.
        m = Matrix::translation(-b.x, -b.y) * m;
        bitmapData_->draw(*object, m);
    } catch (const std::exception& e) {
        Utils::logError("Failed to bitmapize", bounds_, object->name(), e);
        bitmapData_.reset();
    }
    // Reached after a caught failure too, so the stage does not stay at high quality.
    setQuality(defaultQuality());
    if (scaled) bounds_ = {b.x / s, b.y / s, b.width / s, b.height / s};
}

std::shared_ptr<Bitmap> VanticBitmap::makeBitmap() const {
    auto bmp = std::make_shared<Bitmap>();
    if (!bitmapData_) {
        Utils::logError("Failed to make bitmap", bounds_);
        return bmp;
    }
    bmp->setBitmapData(bitmapData_);
    bmp->setPosition(bounds_.x + objectX_, bounds_.y + objectY_);
    // Shrinks the pixels back to stage units: 204 pixels at scale 2 cover 102 units. The stage
    // scale must still be what it was when the buffer was drawn.
    if (scaleBitmaps()) bmp->setScale(1 / Config::stageScale);
    return bmp;
}

}  // namespace haldrune
