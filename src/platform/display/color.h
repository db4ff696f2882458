/*
 * Plain values for recolouring and for a glow. They compare field by field, so a change can be
 * noticed by comparing old with new, and colour transforms can be joined into one that is applied
 * in a single pass.
 */
#pragma once

#include <cstdint>

namespace platform {

// Per-channel multipliers and offsets (offsets in 0..255 units), applied to
// unpremultiplied colour: c' = c * mult + offset, clamped to 0..255.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Exact comparison: a multiplier of 0.999 already counts as a change.
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // The transform that applies `inner` first and then this one.
    ColorTransform after(const ColorTransform& inner) const {
        // From m * (im * c + io) + o. Inner 0.5 and 100, then this 2 and 10, give multiplier 1 and
        // offset 10 + 2 * 100 = 210. Nothing is clamped between the two steps.
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }
    bool operator==(const ColorTransform&) const = default;
};

struct GlowFilter {
    // Without an alpha byte: opacity is in the next field.
    uint32_t color = 0xFF0000;  // 0xRRGGBB
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

}  // namespace platform
