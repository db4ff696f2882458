#pragma once

// Pixel work on layers: colour transforms, glow and masks.

#include <vector>

#include "platform/display/color.h"
#include "platform/render/render_layer.h"

namespace platform {

// A glow's blur in device pixels: box blur radii, applied `passes` times.
struct GlowSize {
    int radiusX = 0, radiusY = 0, passes = 1;
    // How far the glow reaches beyond the content.
    int reachX() const { return radiusX * passes; }
    int reachY() const { return radiusY * passes; }
};

// The blur sizes are in the object's own units, scaled with it to device
// pixels, so that a glow looks the same at every window size.
GlowSize glowSize(const GlowFilter& f, double deviceScaleX, double deviceScaleY);

// Applies the transform to every drawn pixel (on unpremultiplied colour).
// Empty pixels stay empty: the transform tints what is drawn.
void applyColorTransform(Layer& layer, const ColorTransform& ct);

// Adds the glow: outer glows go under the content, inner ones on top of it,
// and knockout keeps only the glow.
void applyGlow(Layer& layer, const GlowFilter& f, double deviceScaleX, double deviceScaleY);

// Multiplies the layer by the mask layer's alpha (both cover the same area).
void applyMask(Layer& layer, const Layer& mask);

// The parts of a picture by how it covers what lies under it: rectangles of
// whole tiles whose pixels are all opaque (copied rather than blended), and
// of tiles that mix (blended); fully transparent tiles are left out.
struct PictureRegions {
    std::vector<IntRect> opaque, blended;
};
PictureRegions pictureRegions(cairo_surface_t* surface, int tile = 32);

}  // namespace platform
