#pragma once

#include <memory>
#include <optional>

#include "platform/display/bitmap.h"
#include "platform/display/geom.h"

namespace haldrune {

// A vector display object drawn once into pixels at the device's resolution,
// handing out any number of bitmaps that share those pixels.
class VanticBitmap {
public:
    explicit VanticBitmap(const platform::DisplayObjectPtr& object, double gutter = 1,
                          std::optional<platform::Rect> bounds = std::nullopt, bool transparent = true,
                          uint32_t backgroundColour = 0);

    // A new bitmap on the shared pixels, placed where the object's drawing was.
    std::shared_ptr<platform::Bitmap> makeBitmap() const;
    // True when bitmaps are drawn at device scale: the setting is on and the
    // stage is scaled.
    static bool scaleBitmaps();

    const platform::Rect& bounds() const { return bounds_; }
    const platform::BitmapDataPtr& bitmapData() const { return bitmapData_; }
    double objectX() const { return objectX_; }
    double objectY() const { return objectY_; }
    // Lets go of this cache's share of the pixels; bitmaps already made keep
    // theirs.
    void dispose() { bitmapData_.reset(); }

private:
    platform::Rect bounds_;
    platform::BitmapDataPtr bitmapData_;
    double objectX_ = 0, objectY_ = 0;
};

using VanticBitmapPtr = std::shared_ptr<VanticBitmap>;

}  // namespace haldrune
