/*
 * Rasterises vector content through cairo, keeps the pixels per source and scale, and lets go of
 * those out of use. raster() returns a kept image or draws one, crops it and lists the source in a
 * process-wide registry that the trimming calls walk. Graphics records drawing commands and
 * replays them both for bounds and for painting. Shape points at one source and tells it when it
 * enters or leaves a stage, a count the trimming relies on.
 */
#include "platform/display/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace platform {

RasterImage::~RasterImage() {
    if (surface) cairo_surface_destroy(surface);
}

namespace {
constexpr int kMaxRasterSide = 8192;
// Pictures of this size (a backdrop) are let go sooner once out of sight.
constexpr size_t kLargeRaster = 1 << 20;

// A drawing's bounds can reach far past its ink (librsvg stretches the ink
// bounds of a straight line to the origin): a raster whose transparent border
// would take a good part of it keeps only the pixels inside the border.
// Pixels outside a raster draw nothing, as transparent ones do.
void cropToInk(RasterImage& img) {
    constexpr size_t kWorthCropping = 64 << 10;
    cairo_surface_t* s = img.surface;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Small rasters are not worth scanning; 128 x 128 pixels is 65536 bytes, just enough to go on.
    if (!data || size_t(stride) * size_t(h) < kWorthCropping) return;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride); };
    auto blank = [&](int y) {
        const uint32_t* r = row(y);
        return std::all_of(r, r + w, [](uint32_t p) { return p == 0; });
    };
    int top = 0, bottom = h;
    while (top < h && blank(top))
        ++top;
    if (top == h) return;
    while (bottom > top && blank(bottom - 1))
        --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* r = row(y);
        int x0 = 0, x1 = w;
        // A row is scanned inward no further than the extent found so far, so it can widen the ink
        // box but not narrow it.
        while (x0 < left && r[x0] == 0)
            ++x0;
        while (x1 > std::max(right, x0) && r[x1 - 1] == 0)
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    const int cw = right - left, ch = bottom - top;
    const size_t kept = size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, cw)) * size_t(ch);
    const size_t whole = size_t(stride) * size_t(h);
    // Cropping must save 64 KiB and at least a quarter. Of 1000 x 100 pixels (400000 bytes), ink
    // 700 wide (280000) is cropped; ink 800 wide (320000) saves 80000 bytes but is still over
    // three quarters, so the raster stays whole.
    if (whole - kept < kWorthCropping || kept * 4 > whole * 3) return;
    cairo_surface_t* cropped = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    if (cairo_surface_status(cropped) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cropped);
        return;
    }
    unsigned char* to = cairo_image_surface_get_data(cropped);
    const int toStride = cairo_image_surface_get_stride(cropped);
    for (int y = 0; y < ch; ++y)
        std::memcpy(to + std::ptrdiff_t(y) * toStride, row(top + y) + left, size_t(cw) * 4);
    cairo_surface_mark_dirty(cropped);
    cairo_surface_destroy(s);
    img.surface = cropped;
    // Moving the origin by the cropped margin keeps the ink on the same device pixels: origin -1
    // with 200 blank columns becomes 199.
    img.originX += left;
    img.originY += top;
}

void setRgb(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}
}  // namespace

size_t VectorSource::Kept::bytes() const {
    return static_cast<size_t>(cairo_image_surface_get_stride(image->surface)) *
           static_cast<size_t>(cairo_image_surface_get_height(image->surface));
}

// The sources that keep rasters, for trimRasters(). Its lock is taken before
// a source's own, never after.
struct RasterRegistry {
    std::mutex mutex;
    std::unordered_set<const VectorSource*> sources;
    // trimRasters() advances it and raster() stamps images with it, so a raster's age is measured
    // in trims, not time.
    std::atomic<uint64_t> round{1};

    static RasterRegistry& get() {
        static RasterRegistry* registry = new RasterRegistry;  // outlives every source
        return *registry;
    }

    // Before a new backdrop is made: the backdrops no shape on a stage shows
    // go at once, so that the one leaving and the one coming are not both
    // kept (a menu giving way to the next).
    void dropLargeOffStage(const VectorSource* making) {
        std::lock_guard<std::mutex> registryLock(mutex);
        for (const VectorSource* src : sources) {
            if (src == making) continue;
            std::lock_guard<std::mutex> lock(src->mutex_);
            // Owners' holds do not count here, unlike in trimRasters(). A caller that still has
            // the shared image keeps its pixels alive after the entry goes.
            if (src->onStage_ <= 0)
                std::erase_if(src->rasters_,
                              [](const auto& entry) { return entry.second.bytes() >= kLargeRaster; });
        }
    }
};

VectorSource::~VectorSource() {
    auto& registry = RasterRegistry::get();
    // Waiting for the registry lock lets a walk on another thread finish with this source before
    // its mutex and map are destroyed.
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.sources.erase(this);
}

std::shared_ptr<const RasterImage> VectorSource::raster(double sx, double sy) const {
    // Scales are matched to a thousandth, so 1.0 and 1.0004 share a raster, drawn at whichever
    // scale came first.
    auto key = std::make_pair(std::lround(sx * 1000), std::lround(sy * 1000));
    auto& registry = RasterRegistry::get();
    const uint64_t round = registry.round.load(std::memory_order_relaxed);
    {
        // This lock ends before drawing, because the registry lock needed later must not be
        // requested while it is held. Two threads that both miss will both draw, and the later
        // store replaces the earlier.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = rasters_.find(key);
        if (it != rasters_.end()) {
            it->second.drawnRound = round;
            return it->second.image;
        }
    }
    Rect b = inkBounds();
    // Null means there is nothing to draw or, below, that a side exceeds the limit; callers must
    // handle it.
    if (b.empty() || sx == 0 || sy == 0) return nullptr;
    // A negative scale swaps the edges, hence min and max: x from 0 to 10 at scale -2 gives 0 and
    // -20, so x0 is -21, x1 is 1 and the raster is 22 pixels wide.
    double ax = b.x * sx, bx = b.right() * sx, ay = b.y * sy, by = b.bottom() * sy;
    // One pixel of margin keeps antialiased edges whole.
    int x0 = static_cast<int>(std::floor(std::min(ax, bx))) - 1;
    int x1 = static_cast<int>(std::ceil(std::max(ax, bx))) + 1;
    int y0 = static_cast<int>(std::floor(std::min(ay, by))) - 1;
    int y1 = static_cast<int>(std::ceil(std::max(ay, by))) + 1;
    if (x1 - x0 > kMaxRasterSide || y1 - y0 > kMaxRasterSide) return nullptr;
    // 512 x 512 pixels at 4 bytes reach the large size. The call takes the registry's lock and
    // other sources' locks, so it must come while neither is held.
    if (size_t(x1 - x0) * size_t(y1 - y0) * 4 >= kLargeRaster) registry.dropLargeOffStage(this);
    auto img = std::make_shared<RasterImage>();
    img->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    img->originX = x0;
    img->originY = y0;
    img->scaleX = sx;
    img->scaleY = sy;
    cairo_t* cr = cairo_create(img->surface);
    // Translating before scaling makes the offset count in device pixels; reversed, it would be
    // multiplied by the scale.
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, sx, sy);
    draw(cr);
    cairo_destroy(cr);
    // Drawing must be finished in memory before cropToInk() reads the pixels directly.
    cairo_surface_flush(img->surface);
    cropToInk(*img);
    std::lock_guard<std::mutex> registryLock(registry.mutex);
    // Both locks are held while the source is listed and the raster stored, so a concurrent trim
    // cannot unlist the source as empty in between and leave the raster untracked.
    registry.sources.insert(this);
    std::lock_guard<std::mutex> lock(mutex_);
    rasters_[key] = Kept{img, round};
    return img;
}

namespace {
std::atomic<size_t> g_clearedRasterBytes{0};
}  // namespace

size_t VectorSource::clearedRasterBytes() {
    return g_clearedRasterBytes.load(std::memory_order_relaxed);
}

size_t VectorSource::keptBytes() const {
    size_t bytes = 0;
    for (const auto& [key, kept] : rasters_)
        bytes += kept.bytes();
    return bytes;
}

void VectorSource::clearRasters() const {
    std::lock_guard<std::mutex> lock(mutex_);
    g_clearedRasterBytes.fetch_add(keptBytes(), std::memory_order_relaxed);
    rasters_.clear();
}

size_t VectorSource::rasterCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rasters_.size();
}

size_t VectorSource::rasterBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keptBytes();
}

void VectorSource::trimRasters(int keptRounds, int keptRoundsLarge) {
    auto& registry = RasterRegistry::get();
    // fetch_add returns the old value; adding 1 gives the round just begun. A raster stamped in
    // round 5 with keptRounds 2 survives rounds 6 and 7 and goes in round 8, as 8 - 5 > 2.
    const uint64_t round = registry.round.fetch_add(1, std::memory_order_relaxed) + 1;
    std::lock_guard<std::mutex> registryLock(registry.mutex);
    for (auto it = registry.sources.begin(); it != registry.sources.end();) {
        const VectorSource& src = **it;
        std::lock_guard<std::mutex> lock(src.mutex_);
        const bool shown = src.onStage_ > 0 || src.heldByOwners_ > 0;
        // The newest stamp among this source's rasters. Scales drawn in the same round tie, and
        // all of them stay while the source is shown.
        uint64_t last = 0;
        for (const auto& [key, kept] : src.rasters_)
            last = std::max(last, kept.drawnRound);
        std::erase_if(src.rasters_, [&](const auto& entry) {
            const Kept& kept = entry.second;
            if (shown && kept.drawnRound == last) return false;
            const int rounds = kept.bytes() >= kLargeRaster ? keptRoundsLarge : keptRounds;
            return round - kept.drawnRound > static_cast<uint64_t>(rounds);
        });
        // A source left without rasters is unlisted; raster() lists it again when it next makes
        // one.
        it = src.rasters_.empty() ? registry.sources.erase(it) : std::next(it);
    }
}

void VectorSource::dropLargeOffStage() {
    RasterRegistry::get().dropLargeOffStage(nullptr);
}

size_t VectorSource::keptRasterBytes() {
    auto& registry = RasterRegistry::get();
    std::lock_guard<std::mutex> registryLock(registry.mutex);
    size_t bytes = 0;
    for (const VectorSource* src : registry.sources)
        bytes += src->rasterBytes();
    return bytes;
}

// ---- Graphics -----------------------------------------------------------------

void Graphics::clear() {
    cmds_.clear();
    clearRasters();
}
void Graphics::push(Cmd c) {
    // Pictures drawn from the old commands are stale now.
    if (rasterCount()) clearRasters();
    cmds_.push_back(c);
}
void Graphics::beginFill(uint32_t rgb, double alpha) {
    push({Op::Fill, {alpha}, rgb});
}
void Graphics::endFill() {
    push({Op::EndFill});
}
void Graphics::lineStyle(double w, uint32_t rgb, double alpha) {
    push({Op::Line, {w, alpha}, rgb});
}
void Graphics::moveTo(double x, double y) {
    push({Op::Move, {x, y}});
}
void Graphics::lineTo(double x, double y) {
    push({Op::LineTo, {x, y}});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    push({Op::Curve, {cx, cy, x, y}});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push({Op::Rect, {x, y, w, h}});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double e) {
    push({Op::RoundRect, {x, y, w, h, e}});
}
void Graphics::drawCircle(double x, double y, double r) {
    drawEllipse(x - r, y - r, 2 * r, 2 * r);
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push({Op::Ellipse, {x, y, w, h}});
}

Rect Graphics::bounds() const {
    Rect r;
    double line = 0;
    double cx = 0, cy = 0;
    auto add = [&](Rect b) {
        b = {b.x - line / 2, b.y - line / 2, b.width + line, b.height + line};
        // united() ignores empty rectangles, so a horizontal or vertical line with no stroke width
        // gets a sliver of size, or it would vanish from the bounds.
        if (b.width <= 0) b.width = 1e-9;
        if (b.height <= 0) b.height = 1e-9;
        r = r.united(b);
    };
    for (auto& c : cmds_) {
        switch (c.op) {
            case Op::Line:
                line = c.v[0];
                break;
            case Op::Move:
                cx = c.v[0], cy = c.v[1];
                break;
            case Op::LineTo:
                add({std::min(cx, c.v[0]), std::min(cy, c.v[1]), std::abs(c.v[0] - cx),
                     std::abs(c.v[1] - cy)});
                cx = c.v[0], cy = c.v[1];
                break;
            case Op::Curve: {
                // The box includes the control point, which the curve need not reach: from (0, 0)
                // by (5, 10) to (10, 0) the curve peaks at y = 5, yet the box goes to 10.
                double l = std::min({cx, c.v[0], c.v[2]}), t = std::min({cy, c.v[1], c.v[3]});
                add({l, t, std::max({cx, c.v[0], c.v[2]}) - l, std::max({cy, c.v[1], c.v[3]}) - t});
                cx = c.v[2], cy = c.v[3];
                break;
            }
            case Op::Rect:
            case Op::RoundRect:
            case Op::Ellipse:
                add({c.v[0], c.v[1], c.v[2], c.v[3]});
                break;
            default:
                break;
        }
    }
    return r;
}

void Graphics::draw(cairo_t* cr) const {
    bool filling = false, stroking = false;
    uint32_t fill = 0, stroke = 0;
    double fillA = 1, strokeA = 1, width = 0;
    // Paints the path gathered so far in the current style, so it has to run before a style
    // changes; otherwise shapes already recorded would take the new colour.
    auto flush = [&] {
        if (filling) {
            setRgb(cr, fill, fillA);
            // cairo_fill() clears the path, which the stroke still needs.
            if (stroking)
                cairo_fill_preserve(cr);
            else
                cairo_fill(cr);
        }
        if (stroking) {
            setRgb(cr, stroke, strokeA);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
        // Drops a path that was neither filled nor stroked, so it does not leak into the next
        // style.
        cairo_new_path(cr);
    };
    double cx = 0, cy = 0;
    for (auto& c : cmds_) {
        switch (c.op) {
            case Op::Fill:
                flush();
                filling = true, fill = c.rgb, fillA = c.v[0];
                break;
            case Op::EndFill:
                flush();
                filling = false;
                break;
            case Op::Line:
                flush();
                stroking = c.v[0] > 0, stroke = c.rgb, strokeA = c.v[1], width = c.v[0];
                break;
            case Op::Move:
                cairo_move_to(cr, c.v[0], c.v[1]), cx = c.v[0], cy = c.v[1];
                break;
            case Op::LineTo:
                cairo_line_to(cr, c.v[0], c.v[1]), cx = c.v[0], cy = c.v[1];
                break;
            // The cubic's control points lie two thirds of the way from either end to the
            // quadratic's: from (0, 0) by (3, 6) to (6, 0) they are (2, 4) and (4, 4).
            case Op::Curve: {
                // Quadratic to cubic.
                double x1 = cx + 2.0 / 3.0 * (c.v[0] - cx), y1 = cy + 2.0 / 3.0 * (c.v[1] - cy);
                double x2 = c.v[2] + 2.0 / 3.0 * (c.v[0] - c.v[2]),
                       y2 = c.v[3] + 2.0 / 3.0 * (c.v[1] - c.v[3]);
                cairo_curve_to(cr, x1, y1, x2, y2, c.v[2], c.v[3]);
                cx = c.v[2], cy = c.v[3];
                break;
            }
            case Op::Rect:
                cairo_rectangle(cr, c.v[0], c.v[1], c.v[2], c.v[3]);
                break;
            case Op::RoundRect: {
                double x = c.v[0], y = c.v[1], w = c.v[2], h = c.v[3];
                // The fifth value is a corner diameter, and the radius is held to half the shorter
                // side: 20 on a 100 x 12 rectangle gives radius 6.
                double r = std::min({c.v[4] / 2, w / 2, h / 2});
                // Without a new sub-path cairo would join the previous point to the first arc with
                // a line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
                cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
                cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
                cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
                break;
            }
            case Op::Ellipse: {
                // The unit circle is stretched just while the path is built; restoring before the
                // stroke keeps the pen width even.
                cairo_save(cr);
                cairo_translate(cr, c.v[0] + c.v[2] / 2, c.v[1] + c.v[3] / 2);
                cairo_scale(cr, c.v[2] / 2, c.v[3] / 2);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                break;
            }
        }
    }
    // Shapes added after the last style command are still waiting to be painted here.
    flush();
}

// ---- Shape ----------------------------------------------------------------------

Graphics& Shape::graphics() {
    if (!own_) {
        auto own = std::make_shared<Graphics>();
        // setSource() resets own_, so own_ is assigned after it.
        setSource(own);
        own_ = std::move(own);
    }
    // Runs for existing graphics too, since the caller may change them through the returned
    // reference.
    invalidate();
    return *own_;
}

void Shape::setSource(std::shared_ptr<const VectorSource> s) {
    if (s == source_) {
        // Even for the same source own_ is dropped, so the next graphics() call starts a fresh
        // drawing.
        own_.reset();
        return invalidate();
    }
    const bool live = onStage();
    // The on-stage count moves from the old source to the new. A shape off stage has not been
    // counted; notifyStage() adds it later.
    if (live && source_) source_->shownBy(-1);
    source_ = std::move(s);
    if (live && source_) source_->shownBy(1);
    own_.reset();
    invalidate();
}

void Shape::notifyStage(bool added) {
    DisplayObject::notifyStage(added);
    if (source_) source_->shownBy(added ? 1 : -1);
}

Rect Shape::contentBounds() const {
    return source_ ? source_->bounds() : Rect{};
}

HitResult Shape::hitTestLocal(Point local, bool) const {
    HitResult r;
    r.hit = source_ && source_->hitTest(local);
    return r;
}

}  // namespace platform
