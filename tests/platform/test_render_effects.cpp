// The colour transform's per-pixel work, against the plain formula: take the
// colour out of premultiplied form, map each channel, put it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/render_effects.h"

namespace {

using platform::ColorTransform;
using platform::IntRect;
using platform::Layer;

uint32_t byteOf(double v) {
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
}

uint32_t expected(uint32_t p, const ColorTransform& ct) {
    uint32_t a = p >> 24;
    if (a == 0) return p;
    uint32_t na = byteOf(a * ct.alphaMultiplier + ct.alphaOffset);
    if (na == 0) return 0;
    auto channel = [&](uint32_t c, double mult, double offset) {
        uint32_t straight = std::min<uint32_t>(255, (c * 255 + a / 2) / a);
        return (byteOf(straight * mult + offset) * na + 127) / 255;
    };
    return (na << 24) | (channel((p >> 16) & 0xFF, ct.redMultiplier, ct.redOffset) << 16) |
           (channel((p >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset) << 8) |
           channel(p & 0xFF, ct.blueMultiplier, ct.blueOffset);
}

// Every alpha with a spread of colours, each pixel twice in a row and then
// a different one, so that runs and changes both occur.
TEST(ColourTransformPixels, EveryAlphaAndRunMatchesThePlainFormula) {
    ColorTransform grey{0.5, 0.5, 0.5, 1, 100, 100, 100, 0};
    ColorTransform fadeAndShift{1, 0.2, 1.5, 0.5, -40, 10, 0, 0};
    ColorTransform gone{1, 1, 1, 0, 0, 0, 0, 0};
    ColorTransform opaqueAlways{1, 1, 1, 1, 0, 0, 0, 255};
    for (const ColorTransform& ct : {grey, fadeAndShift, gone, opaqueAlways}) {
        Layer layer(IntRect{0, 0, 256, 64}, CAIRO_ANTIALIAS_DEFAULT);
        ASSERT_TRUE(layer.valid());
        layer.finishDrawing();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) {
                uint32_t a = static_cast<uint32_t>(x);
                uint32_t c = a * static_cast<uint32_t>(y / 2 * 8 % 64 + 1) / 65;  // never above alpha
                layer.row(y)[x] = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
            }
        uint32_t before[64][256];
        for (int y = 0; y < 64; ++y)
            std::copy(layer.row(y), layer.row(y) + 256, before[y]);
        platform::applyColorTransform(layer, ct);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(layer.row(y)[x], expected(before[y][x], ct)) << "at " << x << "," << y;
    }
}

}  // namespace
