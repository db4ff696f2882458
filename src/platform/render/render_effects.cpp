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

std::array<uint8_t, 256> channelTable(double mult, double offset) {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = clampByte(i * mult + offset);
    return t;
}

uint32_t unpremultiply(uint32_t c, uint32_t a) {
    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
}
uint32_t premultiply(uint32_t c, uint32_t a) {
    return (c * a + 127) / 255;
}

// One pass of a box blur along a line of n samples `step` apart; samples
// beyond the ends read as `edge`.
void blurLine(float* v, int n, int step, int r, float edge, std::vector<float>& tmp) {
    tmp.resize(static_cast<size_t>(n));
    auto at = [&](int i) { return i < 0 || i >= n ? edge : v[static_cast<std::ptrdiff_t>(i) * step]; };
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<size_t>(i)] = sum * scale;
        sum += at(i + r + 1) - at(i - r);
    }
    for (int i = 0; i < n; ++i)
        v[static_cast<std::ptrdiff_t>(i) * step] = tmp[static_cast<size_t>(i)];
}

void boxBlur(std::vector<float>& a, int w, int h, const GlowSize& g, float edge) {
    std::vector<float> tmp;
    for (int pass = 0; pass < g.passes; ++pass) {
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
    for (int y = 0; y < layer.height(); ++y) {
        uint32_t* row = layer.row(y);
        for (int x = 0; x < layer.width(); ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            uint32_t na = ta[a];
            if (na == 0) {
                row[x] = 0;
                continue;
            }
            uint32_t r = tr[unpremultiply((p >> 16) & 0xFF, a)];
            uint32_t g = tg[unpremultiply((p >> 8) & 0xFF, a)];
            uint32_t b = tb[unpremultiply(p & 0xFF, a)];
            row[x] = (na << 24) | (premultiply(r, na) << 16) | (premultiply(g, na) << 8) | premultiply(b, na);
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
                keep = f.knockout ? 0 : 1 - g;
                outA = f.knockout ? glowA : ac;
            }
            auto byte = [](float v) {
                return static_cast<uint32_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
            };
            row[x] = (byte(outA) << 24) | (byte(cr * glowA + keep * pc[0]) << 16) |
                     (byte(cg * glowA + keep * pc[1]) << 8) | byte(cb * glowA + keep * pc[2]);
        }
    }
    layer.pixelsChanged();
}

IntRect opaqueInterior(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return {};
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data || w < 3 || h < 3) return {};
    auto opaque = [&](int x, int y) {
        return (*reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                   static_cast<std::ptrdiff_t>(x) * 4) >>
                24) == 255;
    };
    // The opaque run through the middle row, then the run down its middle column.
    int ym = h / 2, x0 = 0, x1 = 0;
    for (int x = 0; x < w;) {
        if (!opaque(x, ym)) {
            ++x;
            continue;
        }
        int start = x;
        while (x < w && opaque(x, ym))
            ++x;
        if (x - start > x1 - x0) x0 = start, x1 = x;
    }
    if (x1 <= x0) return {};
    int xm = (x0 + x1) / 2, y0 = ym, y1 = ym + 1;
    while (y0 > 0 && opaque(xm, y0 - 1))
        --y0;
    while (y1 < h && opaque(xm, y1))
        ++y1;
    // Narrow the columns to what every row holds.
    for (int y = y0; y < y1 && x1 > x0; ++y) {
        int l = xm, r = xm + 1;
        while (l > x0 && opaque(l - 1, y))
            --l;
        while (r < x1 && opaque(r, y))
            ++r;
        x0 = std::max(x0, l);
        x1 = std::min(x1, r);
    }
    if (x1 <= x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void applyMask(Layer& layer, const Layer& mask) {
    for (int y = 0; y < layer.height(); ++y) {
        uint32_t* row = layer.row(y);
        const uint32_t* mrow = mask.row(y);
        for (int x = 0; x < layer.width(); ++x) {
            uint32_t m = mrow[x] >> 24;
            if (m == 255) continue;
            uint32_t p = row[x];
            row[x] = (premultiply(p >> 24, m) << 24) | (premultiply((p >> 16) & 0xFF, m) << 16) |
                     (premultiply((p >> 8) & 0xFF, m) << 8) | premultiply(p & 0xFF, m);
        }
    }
    layer.pixelsChanged();
}

}  // namespace platform
