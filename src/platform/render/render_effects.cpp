/*
 * Works on finished pixels: the effects alter a layer in place, and the region scan sorts a
 * picture into rectangles by coverage. The effects reach premultiplied ARGB words through
 * Layer::row(), so finishDrawing() must have run first, and they end with pixelsChanged(). The
 * glow blurs a float copy of the layer's alpha and composites it back, while the colour transform
 * uses one lookup table per channel. The region scan only reads, and the renderer uses its lists
 * to copy, blend or skip parts.
 */
#include "platform/render/render_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

uint8_t clampByte(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Holds the result for each possible byte, so the pixel loop needs no floating point. With mult
// 1.5 and offset -20, entry 100 is 130, entry 200 is 280 clamped to 255, and entry 10 is -5
// clamped to 0.
std::array<uint8_t, 256> channelTable(double mult, double offset) {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = clampByte(i * mult + offset);
    return t;
}

// Needs a non-zero alpha, which the caller ensures by skipping empty pixels. Rounds to nearest: c
// 64 at alpha 128 gives 16384 / 128 = 128. The cap catches a colour larger than its alpha.
uint32_t unpremultiply(uint32_t c, uint32_t a) {
    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
}
uint32_t premultiply(uint32_t c, uint32_t a) {
    return (c * a + 127) / 255;
}

// One pass of a box blur along a line of n samples `step` apart; samples
// beyond the ends read as `edge`.
void blurLine(float* v, int n, int step, int r, float edge, std::vector<float>& tmp) {
    // Results wait here until the line is done, because the sliding window still reads the
    // original samples behind it.
    tmp.resize(static_cast<size_t>(n));
    auto at = [&](int i) { return i < 0 || i >= n ? edge : v[static_cast<std::ptrdiff_t>(i) * step]; };
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<size_t>(i)] = sum * scale;
        // Slides the window by one sample, so the cost does not grow with the radius. With r 1,
        // edge 0 and samples 0, 3, 0, the sum stays 3 and each output is 1.
        sum += at(i + r + 1) - at(i - r);
    }
    for (int i = 0; i < n; ++i)
        v[static_cast<std::ptrdiff_t>(i) * step] = tmp[static_cast<size_t>(i)];
}

void boxBlur(std::vector<float>& a, int w, int h, const GlowSize& g, float edge) {
    std::vector<float> tmp;
    for (int pass = 0; pass < g.passes; ++pass) {
        // A radius of 0 would only copy the line onto itself, so that direction is skipped. Rows
        // step by 1 and columns by w.
        if (g.radiusX > 0)
            for (int y = 0; y < h; ++y)
                blurLine(a.data() + static_cast<std::ptrdiff_t>(y) * w, w, 1, g.radiusX, edge, tmp);
        if (g.radiusY > 0)
            for (int x = 0; x < w; ++x)
                blurLine(a.data() + x, h, w, g.radiusY, edge, tmp);
    }
}

}  // namespace

GlowSize glowSize(const GlowFilter& f, double sx, double sy) {
    GlowSize g;
    // The radius is half the scaled blur: a blur of 6 at scale 1.5 is 9, halved to 4.5 and rounded
    // to 5, a window of 11 pixels. Negative sizes become 0.
    g.radiusX = static_cast<int>(std::lround(std::max(0.0, f.blurX * sx) / 2));
    g.radiusY = static_cast<int>(std::lround(std::max(0.0, f.blurY * sy) / 2));
    g.passes = std::clamp(f.quality, 1, 15);
    return g;
}

void applyColorTransform(Layer& layer, const ColorTransform& ct) {
    auto tr = channelTable(ct.redMultiplier, ct.redOffset);
    auto tg = channelTable(ct.greenMultiplier, ct.greenOffset);
    auto tb = channelTable(ct.blueMultiplier, ct.blueOffset);
    auto ta = channelTable(ct.alphaMultiplier, ct.alphaOffset);
    auto transformed = [&](uint32_t p) -> uint32_t {
        uint32_t a = p >> 24;
        uint32_t na = ta[a];
        // Colour must vanish with alpha, since a premultiplied channel may not exceed it.
        if (na == 0) return 0;
        // At full alpha both the division and the multiplication are exact.
        auto channel = [&](uint32_t c, const std::array<uint8_t, 256>& t) -> uint32_t {
            // The tables are indexed by straight colour, so the old alpha is divided out first and
            // the new one multiplied in afterwards.
            uint32_t v = t[a == 255 ? c : unpremultiply(c, a)];
            return na == 255 ? v : premultiply(v, na);
        };
        return (na << 24) | (channel((p >> 16) & 0xFF, tr) << 16) | (channel((p >> 8) & 0xFF, tg) << 8) |
               channel(p & 0xFF, tb);
    };
    // Art is mostly runs of one colour: a pixel like the one before it takes
    // its result.
    uint32_t lastIn = 0, lastOut = 0;
    bool haveLast = false;
    for (int y = 0; y < layer.height(); ++y) {
        uint32_t* row = layer.row(y);
        for (int x = 0; x < layer.width(); ++x) {
            uint32_t p = row[x];
            // Keeps an alpha offset from filling empty areas, and keeps a zero divisor away from
            // unpremultiply().
            if ((p >> 24) == 0) continue;
            if (!haveLast || p != lastIn) {
                lastIn = p;
                lastOut = transformed(p);
                haveLast = true;
            }
            row[x] = lastOut;
        }
    }
    layer.pixelsChanged();
}

void applyGlow(Layer& layer, const GlowFilter& f, double sx, double sy) {
    int w = layer.width(), h = layer.height();
    std::vector<float> content(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = layer.row(y);
        for (int x = 0; x < w; ++x)
            content[static_cast<size_t>(y) * w + x] = static_cast<float>(row[x] >> 24) / 255.0f;
    }
    // An inner glow spreads from the outside in: blur what is not drawn.
    std::vector<float> spread = content;
    if (f.inner)
        for (auto& v : spread)
            v = 1.0f - v;
    // Beyond the layer nothing is drawn, which reads as 1 in the inverted plane and as 0 in the
    // plain one.
    boxBlur(spread, w, h, glowSize(f, sx, sy), f.inner ? 1.0f : 0.0f);

    float strength = static_cast<float>(std::max(0.0, f.strength));
    float alpha = static_cast<float>(std::clamp(f.alpha, 0.0, 1.0));
    float cr = ((f.color >> 16) & 0xFF) / 255.0f, cg = ((f.color >> 8) & 0xFF) / 255.0f,
          cb = (f.color & 0xFF) / 255.0f;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = layer.row(y);
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            float ac = content[i];
            // Strength saturates before alpha applies, so alpha is the glow's ceiling: 0.4 at
            // strength 3 is capped to 1, then alpha 0.5 gives 0.5.
            float g = std::min(1.0f, spread[i] * strength) * alpha;
            uint32_t p = row[x];
            float pc[3] = {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
            float glowA, keep, outA;
            if (!f.inner) {
                // Under the content; knockout leaves only the part outside it.
                glowA = g * (1 - ac);
                keep = f.knockout ? 0 : 1;
                outA = glowA + keep * ac;
            } else {
                // On top of the content, within it.
                glowA = g * ac;
                // The glow adds g * ac and the content keeps (1 - g) * ac, which sum to ac, so an
                // inner glow without knockout leaves the alpha unchanged.
                keep = f.knockout ? 0 : 1 - g;
                outA = f.knockout ? glowA : ac;
            }
            auto byte = [](float v) {
                return static_cast<uint32_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
            };
            // The content's channels are already premultiplied and so are scaled by keep alone;
            // the glow's straight colour needs glowA.
            row[x] = (byte(outA) << 24) | (byte(cr * glowA + keep * pc[0]) << 16) |
                     (byte(cg * glowA + keep * pc[1]) << 8) | byte(cb * glowA + keep * pc[2]);
        }
    }
    layer.pixelsChanged();
}

PictureRegions pictureRegions(cairo_surface_t* surface, int tile) {
    PictureRegions out;
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || tile <= 0) return out;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data || w <= 0 || h <= 0) return out;
    auto pixels = [&](int y) {
        return reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    };
    // The tiles start at the drawn content's corner rather than the picture's:
    // pictures are snapped outwards with a clear edge, which would otherwise
    // leave every tile along it mixed.
    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels(y);
        int x0 = 0;
        while (x0 < w && row[x0] == 0)
            ++x0;
        if (x0 == w) continue;
        int x1 = w;
        // Needs no lower bound: the scan from the left has already found a non-zero pixel in this
        // row.
        while (row[x1 - 1] == 0)
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    // Nothing is drawn, so both lists stay empty.
    if (top >= bottom) return out;
    enum Cover { Clear, Solid, Mixed };
    // Rectangles of the row of tiles above, which a span of the same kind and
    // columns in this row extends downwards.
    std::vector<std::pair<Cover, size_t>> above, here;
    for (int ty = top; ty < bottom; ty += tile) {
        int th = std::min(tile, bottom - ty);
        here.clear();
        int spanStart = left;
        Cover spanCover = Clear;
        // Ends the current span at column `end`, extending a matching rectangle above or adding a
        // new one. With left 5, right 75 and tile 32, two solid tiles and a mixed one give an
        // opaque span at 5, 64 wide, and a blended one at 69, 6 wide.
        auto close = [&](int end) {
            if (spanCover == Clear || end <= spanStart) return;
            auto& list = spanCover == Solid ? out.opaque : out.blended;
            IntRect r{spanStart, ty, end - spanStart, th};
            for (auto [cover, index] : above) {
                // An index of the other kind points into the other list.
                if (cover != spanCover) continue;
                IntRect& prev = list[index];
                if (prev.x == r.x && prev.w == r.w && prev.y + prev.h == ty) {
                    prev.h += th;
                    // Carried on so that the next row can extend the same rectangle. Indexes are
                    // kept because growing the list may move its elements.
                    here.push_back({cover, index});
                    return;
                }
            }
            list.push_back(r);
            here.push_back({spanCover, list.size() - 1});
        };
        for (int tx = left; tx < right; tx += tile) {
            int tw = std::min(tile, right - tx);
            bool anyClear = false, anySolid = false, mixed = false;
            for (int y = ty; y < ty + th && !mixed; ++y) {
                const uint32_t* row = pixels(y) + tx;
                for (int x = 0; x < tw; ++x) {
                    uint32_t alpha = row[x] >> 24;
                    // Only an all-zero word counts as clear. Zero alpha with colour left in it
                    // still adds light when blended, so such a tile must not be skipped.
                    if (alpha == 0 && row[x] == 0)
                        anyClear = true;
                    else if (alpha == 255)
                        anySolid = true;
                    else
                        mixed = true;
                    if (mixed || (anyClear && anySolid)) {
                        mixed = true;
                        break;
                    }
                }
            }
            Cover cover = mixed ? Mixed : anySolid ? Solid : Clear;
            if (cover != spanCover) {
                close(tx);
                spanStart = tx;
                spanCover = cover;
            }
        }
        // The loop closes a span only when the cover changes, so the last one is closed here.
        close(right);
        above.swap(here);
    }
    return out;
}

void applyMask(Layer& layer, const Layer& mask) {
    for (int y = 0; y < layer.height(); ++y) {
        uint32_t* row = layer.row(y);
        const uint32_t* mrow = mask.row(y);
        for (int x = 0; x < layer.width(); ++x) {
            uint32_t m = mrow[x] >> 24;
            // Multiplying by 255 gives back the same value, so the pixel can stay as it is. Only
            // the mask's alpha counts, not its colour.
            if (m == 255) continue;
            uint32_t p = row[x];
            row[x] = (premultiply(p >> 24, m) << 24) | (premultiply((p >> 16) & 0xFF, m) << 16) |
                     (premultiply((p >> 8) & 0xFF, m) << 8) | premultiply(p & 0xFF, m);
        }
    }
    layer.pixelsChanged();
}

}  // namespace platform
