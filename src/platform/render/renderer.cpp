#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/render/render_effects.h"
#include "platform/render/render_text_cache.h"
#include "platform/render/text_layout.h"

namespace platform {

namespace {

struct CairoDestroy {
    void operator()(cairo_t* cr) const {
        if (cr) cairo_destroy(cr);
    }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// Larger pictures of text are drawn as vectors instead.
constexpr int kMaxPictureSide = 8192;

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

Matrix currentMatrix(cairo_t* cr) {
    cairo_matrix_t cm;
    cairo_get_matrix(cr, &cm);
    return {cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
}

// Device positions of cached pictures are whole pixels, rounded the same way
// on both sides of zero so that neighbouring tiles stay neighbours.
int snap(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

bool isPlainScale(const Matrix& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

// Scale and offsets only in alpha: the same as a plain alpha, which needs no
// picture of its own.
bool alphaOnly(const ColorTransform& ct) {
    return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0 &&
           ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

long thousandths(double v) {
    return std::lround(v * 1000);
}

// A cached picture of a container reaches this fraction of the visible area
// beyond each of its edges.
constexpr int kPictureMargin = 32;

// Sorting a picture into regions pays off only for large pictures.
constexpr int kMinRegionArea = 128 * 128;

cairo_user_data_key_t g_regionsKey;

// The opaque and the transparent parts of a picture that never changes once
// made (a raster of a vector source, a container's picture), worked out once
// and kept with the surface. Null for a picture drawn whole.
const PictureRegions* keepRegions(cairo_surface_t* s, std::unique_ptr<PictureRegions> found) {
    if (cairo_surface_set_user_data(s, &g_regionsKey, found.get(), [](void* p) {
            std::unique_ptr<PictureRegions>(static_cast<PictureRegions*>(p));
        }) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return found.release();
}

const PictureRegions* cachedRegions(cairo_surface_t* s) {
    if (auto* r = static_cast<const PictureRegions*>(cairo_surface_get_user_data(s, &g_regionsKey))) return r;
    auto found = std::make_unique<PictureRegions>();
    int area = cairo_image_surface_get_width(s) * cairo_image_surface_get_height(s);
    if (area >= kMinRegionArea) *found = pictureRegions(s);
    return keepRegions(s, std::move(found));
}

cairo_user_data_key_t g_bitmapRegionsKey;

// The regions of a bitmap's pixels as they are at a revision of them.
struct BitmapRegions {
    uint64_t revision = 0;
    PictureRegions regions;
};

const PictureRegions* bitmapRegions(cairo_surface_t* s, uint64_t revision) {
    auto* kept = static_cast<BitmapRegions*>(cairo_surface_get_user_data(s, &g_bitmapRegionsKey));
    if (!kept) {
        auto made = std::make_unique<BitmapRegions>();
        if (cairo_surface_set_user_data(s, &g_bitmapRegionsKey, made.get(), [](void* p) {
                std::unique_ptr<BitmapRegions>(static_cast<BitmapRegions*>(p));
            }) != CAIRO_STATUS_SUCCESS)
            return nullptr;
        kept = made.release();
        kept->revision = revision + 1;
    }
    if (kept->revision != revision) {
        kept->regions = {};
        int area = cairo_image_surface_get_width(s) * cairo_image_surface_get_height(s);
        if (area >= kMinRegionArea) kept->regions = pictureRegions(s);
        kept->revision = revision;
    }
    return &kept->regions;
}

// A picture known to be opaque all over, without looking at its pixels.
void markOpaque(cairo_surface_t* s) {
    auto whole = std::make_unique<PictureRegions>();
    whole->opaque.push_back({0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
    keepRegions(s, std::move(whole));
}

IntRect clipExtents(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return IntRect::around({x1, y1, x2 - x1, y2 - y1});
}

// Whether the walk of a tree from `root` draws `o`: through containers'
// children and the looks that buttons show.
bool drawnBelow(const DisplayObject& o, const DisplayObject& root) {
    const DisplayObject* child = &o;
    for (auto p = o.parentObject(); child != &root; child = p.get(), p = p->parentObject()) {
        if (!p) return false;
        if (p->kind() == DisplayKind::Button &&
            static_cast<const SimpleButton&>(*p).shownLook().get() != child)
            return false;
    }
    return true;
}

// Every object in the subtree that serves as some object's mask; masks are
// drawn only as masks. Found from the few masked objects rather than by a
// walk through every object of the tree.
void collectMasks(const DisplayObject& root, std::vector<const DisplayObject*>& out) {
    for (const DisplayObject* o : DisplayObject::objectsWithMasks())
        if (drawnBelow(*o, root)) out.push_back(o->mask().get());
}

// The picture of a text field at a device scale, kept until the field changes.
cairo_surface_t* textPicture(const TextField& t, double sx, double sy, bool& tooLarge) {
    TextRenderCache& c = textRenderCache(t);
    long kx = thousandths(sx), ky = thousandths(sy);
    uint64_t gen = textLayoutGeneration();
    tooLarge = false;
    if (c.pictureValid && c.pictureRevision == t.layoutRevision() && c.pictureGeneration == gen &&
        c.pictureScaleX == kx && c.pictureScaleY == ky)
        return c.picture.get();
    int w = static_cast<int>(std::ceil(t.boxWidth() * sx));
    int h = static_cast<int>(std::ceil(t.boxHeight() * sy));
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        tooLarge = true;
        return nullptr;
    }
    c.picture.reset();
    bool blank = !t.background() && !t.border() && t.text().empty();
    if (!blank && w > 0 && h > 0) {
        c.picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        CairoPtr cr(cairo_create(c.picture.get()));
        cairo_scale(cr.get(), sx, sy);
        TextLayout::draw(cr.get(), t);
        cr.reset();
        cairo_surface_flush(c.picture.get());
    }
    c.pictureValid = true;
    c.pictureRevision = t.layoutRevision();
    c.pictureGeneration = gen;
    c.pictureScaleX = kx;
    c.pictureScaleY = ky;
    return c.picture.get();
}

// One child of a pictured container (or of a plain pictured container
// inside it) as its picture drew it: where it lay, in device pixels from the
// container's snapped origin, and what it showed.
struct PicturePart {
    const DisplayObject* object = nullptr;
    std::weak_ptr<const DisplayObject> alive;  // tells a freed object from a new one at its address
    uint64_t revision = 0, bitmaps = 0;
    IntRect area;
    size_t group = 0;    // the container it lies in, as an index of groups
    bool simple = true;  // nothing in it reaches beyond its bounds (filters, masks)
};
struct PictureGroup {
    const DisplayObject* object = nullptr;
    Matrix matrix;
    // What an unchanged group's parts are taken over by (not compared): its
    // subtree revision, and its parts and groups, its own included.
    std::weak_ptr<const DisplayObject> alive;
    uint64_t revision = 0;
    size_t firstPart = 0, endPart = 0, endGroup = 0;
    bool operator==(const PictureGroup& o) const { return object == o.object && matrix == o.matrix; }
};
struct PictureParts {
    std::vector<PicturePart> parts;
    std::vector<PictureGroup> groups;
    // Per group: taken over from the parts collected before, unchanged.
    std::vector<bool> reused;
    uint64_t shownBitmaps = 0;  // shownBitmapDataRevision() when collected
};

// A container whose own display properties do not change how its children
// draw: its children are parts of the picture above it, so that a change of
// one child (a square's icon) is drawn again where that child lies.
bool plainGroup(const DisplayObject& o) {
    if (o.kind() != DisplayKind::Container && o.kind() != DisplayKind::Clip) return false;
    return o.visible() && o.alpha() == 1 && o.colorTransform().isIdentity() && o.filters().empty() &&
           !o.mask() && !o.scrollRect();
}

// The latest change of any bitmap's pixels under `o`, and whether anything
// under it draws beyond its bounds.
void scanPart(const DisplayObject& o, uint64_t& bitmaps, bool& simple) {
    if (!o.filters().empty() || o.mask() || o.scrollRect()) simple = false;
    switch (o.kind()) {
        case DisplayKind::Bitmap:
            if (auto& d = static_cast<const Bitmap&>(o).bitmapData())
                bitmaps = std::max(bitmaps, d->revision());
            break;
        case DisplayKind::Container:
        case DisplayKind::Clip:
        case DisplayKind::Stage: {
            // Kept while nothing below changed: a picture inside another
            // (the map's squares) is scanned once a frame, not once per picture.
            const auto& c = static_cast<const Container&>(o);
            auto& scan = c.partScan();
            const uint64_t shown = shownBitmapDataRevision();
            if (!scan.valid || scan.subtree != c.subtreeRevision() || scan.shownBitmaps != shown) {
                Container::PartScan now{c.subtreeRevision(), shown, true};
                for (auto& k : c.children())
                    scanPart(*k, now.bitmaps, now.simple);
                scan = now;
            }
            bitmaps = std::max(bitmaps, scan.bitmaps);
            simple = simple && scan.simple;
            break;
        }
        case DisplayKind::Button:
            if (auto& look = static_cast<const SimpleButton&>(o).shownLook())
                scanPart(*look, bitmaps, simple);
            break;
        default:
            break;
    }
}

// Whether the group at `g` of `before` holds what `c` shows under `m` now:
// the same object, not changed, at the same place, with no shown bitmap
// changed since.
bool sameGroup(const PictureParts* before, size_t g, const Container& c, const Matrix& m) {
    if (!before || g >= before->groups.size() || before->shownBitmaps != shownBitmapDataRevision())
        return false;
    const PictureGroup& was = before->groups[g];
    return was.object == &c && was.revision == c.subtreeRevision() && was.matrix == m && !was.alive.expired();
}

// `m` maps the container to device pixels from its snapped origin. The
// groups of `before` (collected from the same container) that did not
// change are taken over without looking into them.
void collectParts(const Container& c, const Matrix& m, PictureParts& out,
                  const PictureParts* before = nullptr) {
    if (out.groups.empty()) out.shownBitmaps = shownBitmapDataRevision();
    size_t group = out.groups.size();
    out.groups.push_back({&c, m, c.weak_from_this(), c.subtreeRevision(), out.parts.size(), 0, 0});
    out.reused.push_back(false);
    for (auto& k : c.children()) {
        Matrix km = m * k->matrix();
        if (plainGroup(*k)) {
            const auto& inner = static_cast<const Container&>(*k);
            size_t g = out.groups.size();
            if (!sameGroup(before, g, inner, km)) {
                collectParts(inner, km, out, before);
                continue;
            }
            const PictureGroup& was = before->groups[g];
            size_t firstPart = out.parts.size();
            out.parts.insert(out.parts.end(), before->parts.begin() + std::ptrdiff_t(was.firstPart),
                             before->parts.begin() + std::ptrdiff_t(was.endPart));
            out.groups.insert(out.groups.end(), before->groups.begin() + std::ptrdiff_t(g),
                              before->groups.begin() + std::ptrdiff_t(was.endGroup));
            out.reused.resize(out.groups.size(), true);
            // The parts' places in the list moved with what came before them.
            for (size_t i = g; i < out.groups.size(); ++i) {
                out.groups[i].firstPart = out.groups[i].firstPart - was.firstPart + firstPart;
                out.groups[i].endPart = out.groups[i].endPart - was.firstPart + firstPart;
            }
            continue;
        }
        PicturePart part{k.get(), k, k->subtreeRevision(), 0, {}, group, true};
        scanPart(*k, part.bitmaps, part.simple);
        if (k->visible()) part.area = IntRect::around(km.mapRect(k->contentBounds())).grown(1, 1);
        out.parts.push_back(std::move(part));
    }
    out.groups[group].endPart = out.parts.size();
    out.groups[group].endGroup = out.groups.size();
}

// The areas where `now` differs from `before`; false when the change cannot
// be told by areas (parts reordered, a group changed, or a part reaching
// beyond its bounds).
bool changedAreas(const PictureParts& before, const PictureParts& now, std::vector<IntRect>& out) {
    if (before.groups != now.groups) return false;
    // Groups taken over unchanged hold the same parts on both sides.
    auto reused = [&](const PicturePart& p) { return p.group < now.reused.size() && now.reused[p.group]; };
    std::unordered_map<const DisplayObject*, size_t> index;
    index.reserve(before.parts.size());
    std::vector<bool> kept(before.parts.size());
    for (size_t i = 0; i < before.parts.size(); ++i) {
        if (reused(before.parts[i]))
            kept[i] = true;
        else
            index.emplace(before.parts[i].object, i);
    }
    size_t last = 0;
    bool any = false;
    for (const PicturePart& p : now.parts) {
        if (reused(p)) continue;
        auto it = index.find(p.object);
        if (it != index.end() && !before.parts[it->second].alive.expired()) {
            const PicturePart& q = before.parts[it->second];
            if ((any && it->second < last) || q.group != p.group) return false;
            last = it->second;
            any = true;
            kept[it->second] = true;
            if (q.revision == p.revision && q.bitmaps == p.bitmaps && q.area == p.area) continue;
            if (!q.simple) return false;
            out.push_back(q.area);
        }
        if (!p.simple) return false;
        out.push_back(p.area);
    }
    for (size_t i = 0; i < before.parts.size(); ++i) {
        if (kept[i]) continue;
        if (!before.parts[i].simple) return false;
        out.push_back(before.parts[i].area);
    }
    return true;
}

// Overlapping areas joined, empty ones dropped.
std::vector<IntRect> joined(const std::vector<IntRect>& rects) {
    std::vector<IntRect> out;
    for (const IntRect& r : rects) {
        if (r.empty()) continue;
        IntRect u = r;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < out.size(); ++i) {
                if (out[i].intersected(u).empty()) continue;
                int x0 = std::min(u.x, out[i].x), y0 = std::min(u.y, out[i].y);
                int x1 = std::max(u.x + u.w, out[i].x + out[i].w),
                    y1 = std::max(u.y + u.h, out[i].y + out[i].h);
                u = {x0, y0, x1 - x0, y1 - y0};
                out[i] = out.back();
                out.pop_back();
                grew = true;
                break;
            }
        }
        out.push_back(u);
    }
    return out;
}

// Copies `kept` (device pixels from a snapped origin) from a picture lying at
// `fromArea` into one of the same size at `toArea`, in place.
void movePixels(cairo_surface_t* s, const IntRect& kept, const IntRect& fromArea, const IntRect& toArea) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    if (!data) return;
    auto stride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(s));
    int fx = kept.x - fromArea.x, fy = kept.y - fromArea.y, tx = kept.x - toArea.x, ty = kept.y - toArea.y;
    auto row = [&](int r) {
        std::memmove(data + (ty + r) * stride + std::ptrdiff_t(tx) * 4,
                     data + (fy + r) * stride + std::ptrdiff_t(fx) * 4, size_t(kept.w) * 4);
    };
    // Rows that move down are moved from the bottom up, so that none is
    // overwritten before it moved.
    if (ty > fy)
        for (int r = kept.h - 1; r >= 0; --r)
            row(r);
    else
        for (int r = 0; r < kept.h; ++r)
            row(r);
    cairo_surface_mark_dirty(s);
}

// The same between two pictures.
void copyPixels(cairo_surface_t* from, cairo_surface_t* to, const IntRect& kept, const IntRect& fromArea,
                const IntRect& toArea) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    if (!src || !dst) return;
    auto fromStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(from));
    auto toStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(to));
    int fx = kept.x - fromArea.x, fy = kept.y - fromArea.y, tx = kept.x - toArea.x, ty = kept.y - toArea.y;
    for (int r = 0; r < kept.h; ++r)
        std::memcpy(dst + (ty + r) * toStride + std::ptrdiff_t(tx) * 4,
                    src + (fy + r) * fromStride + std::ptrdiff_t(fx) * 4, size_t(kept.w) * 4);
    cairo_surface_mark_dirty(to);
}

// The picture of a container drawn with cacheAsPicture: its content as last
// drawn, in device pixels from the container's snapped origin, and what it
// was drawn from.
struct ContainerPicture : DisplayObject::RenderCache {
    struct Key {
        uint64_t subtree = 0, bitmaps = 0, text = 0;
        // Not where it lies nor what part of it shows: a picture that is
        // moved is drawn at its new place while it covers what shows.
        long scaleX = 0, scaleY = 0, fracX = 0, fracY = 0;
        // The colour the picture was laid on, when it is drawn first on a
        // plain background (-1 otherwise).
        int64_t background = -1;
        bool operator==(const Key&) const = default;
    };
    Key key;       // what the picture shows
    Key lastSeen;  // what the last frame drew, pictured or not
    SurfacePtr picture;
    IntRect area;  // where the picture lies, from the snapped origin
    // The container's content bounds at a subtree revision.
    Rect bounds;
    uint64_t boundsRevision = 0;
    bool boundsValid = false;
    // The latest change of a bitmap's pixels in the container, as last
    // looked for: at a subtree revision, after a change of any bitmap.
    uint64_t bitmaps = 0, bitmapsSubtree = 0, bitmapsSeen = 0;
    bool bitmapsValid = false;
    // What the picture was drawn from, part by part, so that a change of a
    // few parts is drawn again only where they lie.
    PictureParts parts;

    void release() override {
        picture.reset();
        parts = {};
    }
};

// Drops the pictures of pictured containers below `c`, whose content a
// picture of `c` now holds.
void releaseInnerPictures(const Container& c) {
    for (auto& k : c.children()) {
        if (k->kind() != DisplayKind::Container && k->kind() != DisplayKind::Clip) continue;
        const auto& inner = static_cast<const Container&>(*k);
        if (inner.cacheAsPicture() && inner.renderCache()) inner.renderCache()->release();
        releaseInnerPictures(inner);
    }
}

bool contains(const IntRect& outer, const IntRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Walks a display tree in drawing order onto one cairo context whose matrix
// is kept at identity: every matrix here maps to that context's device pixels.
class Painter {
public:
    Painter(cairo_t* cr, IntRect clip, const std::vector<const DisplayObject*>& masks,
            const Matrix& globalToDevice)
        : cr_(cr), clip_(clip), masks_(masks), globalToDevice_(globalToDevice) {}

    // Tells the painter that its target holds only this opaque colour so far:
    // a picture drawn first may then be made opaque and copied.
    void startsOnBackground(uint32_t rgb) {
        background_ = rgb;
        onBackground_ = true;
    }
    // Like startsOnBackground, with the target not yet filled: it is filled
    // before the first drawing, unless an opaque picture covers it all.
    void clearsToBackground(uint32_t rgb) {
        startsOnBackground(rgb);
        clearPending_ = true;
    }
    // Lets opaque pictures be copied straight into the target's pixels, for
    // an ARGB32 image surface that the context draws to unshifted.
    void drawsStraightInto(cairo_surface_t* target) {
        double dx = 0, dy = 0;
        cairo_surface_get_device_offset(target, &dx, &dy);
        if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
            cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 && dx == 0 && dy == 0)
            straight_ = target;
    }
    // Fills the target with the background if that is still to do.
    void settle() {
        if (!clearPending_) return;
        clearPending_ = false;
        cairo_save(cr_);
        cairo_reset_clip(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr_, ((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0,
                             (background_ & 0xFF) / 255.0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    // An object with its own visibility, alpha, colour transform, filters
    // and mask; `m` already holds its own transform.
    void node(const DisplayObject& o, const Matrix& m, double opacity) {
        if (!drawable(o)) return;
        double a = opacity * o.alpha();
        ColorTransform ct = o.colorTransform();
        if (alphaOnly(ct)) {
            a *= ct.alphaMultiplier;
            ct = {};
        }
        if (a <= 0) return;
        const DisplayObject* mask = o.mask().get();
        if (mask == &o) mask = nullptr;
        if (!ct.isIdentity() || !o.filters().empty() || mask)
            layered(o, m, a, ct, o.filters(), mask);
        else
            content(o, m, a);
    }

    // The object's content with a colour transform, filters and a mask,
    // through a picture of its own.
    void layered(const DisplayObject& o, const Matrix& m, double a, ColorTransform ct,
                 const std::vector<GlowFilter>& filters, const DisplayObject* mask) {
        if (alphaOnly(ct)) {
            a *= ct.alphaMultiplier;
            ct = {};
        }
        if (a <= 0) return;
        onBackground_ = false;
        double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        int marginX = 0, marginY = 0;
        for (auto& f : filters) {
            if (f.inner) continue;
            GlowSize g = glowSize(f, sx, sy);
            marginX += g.reachX();
            marginY += g.reachY();
        }
        // Content just outside the clip still glows into it. One more pixel
        // holds pictures snapped outwards.
        IntRect area = IntRect::around(m.mapRect(ownBounds(o))).grown(marginX + 1, marginY + 1);
        area = area.intersected(clip_.grown(marginX, marginY));
        Matrix maskMatrix;
        if (mask) {
            maskMatrix = maskToDevice(o, *mask, m);
            area = area.intersected(IntRect::around(maskMatrix.mapRect(ownBounds(*mask))));
        }
        if (area.empty()) return;

        Layer layer(area, cairo_get_antialias(cr_));
        if (!layer.valid()) return;
        Matrix shift = Matrix::translation(-area.x, -area.y);
        Painter(layer.cr(), layer.bounds(), masks_, shift * globalToDevice_).content(o, shift * m, 1.0);
        layer.finishDrawing();
        if (!ct.isIdentity()) applyColorTransform(layer, ct);
        for (auto& f : filters)
            applyGlow(layer, f, sx, sy);
        if (mask) {
            Layer maskLayer(area, cairo_get_antialias(cr_));
            Painter(maskLayer.cr(), maskLayer.bounds(), masks_, shift * globalToDevice_)
                .content(*mask, shift * maskMatrix, 1.0);
            maskLayer.finishDrawing();
            applyMask(layer, maskLayer);
        }
        cairo_set_source_surface(cr_, layer.surface(), area.x, area.y);
        paint(a);
    }

    // What the object draws, without its own display properties.
    void content(const DisplayObject& o, const Matrix& m0, double a) {
        Matrix m = m0;
        IntRect savedClip = clip_;
        bool savedExact = clipExact_;
        bool scrolled = false;
        if (auto& sr = o.scrollRect()) {
            if (sr->empty()) return;
            if (!pushScrollClip(m0, {0, 0, sr->width, sr->height})) return;
            scrolled = true;
            m = m0 * Matrix::translation(-sr->x, -sr->y);
        }
        switch (o.kind()) {
            case DisplayKind::Container:
            case DisplayKind::Clip:
            case DisplayKind::Stage:
                if (!pictured(static_cast<const Container&>(o), m, a))
                    children(static_cast<const Container&>(o), m, a);
                break;
            case DisplayKind::Button:
                if (auto& look = static_cast<const SimpleButton&>(o).shownLook())
                    node(*look, m * look->matrix(), a);
                break;
            case DisplayKind::Shape:
                onBackground_ = false;
                shape(static_cast<const Shape&>(o), m, a);
                break;
            case DisplayKind::Bitmap:
                onBackground_ = false;
                bitmap(static_cast<const Bitmap&>(o), m, a);
                break;
            case DisplayKind::TextField:
                onBackground_ = false;
                text(static_cast<const TextField&>(o), m, a);
                break;
        }
        if (scrolled) {
            cairo_restore(cr_);
            clip_ = savedClip;
            clipExact_ = savedExact;
        }
    }

    // A container kept as a picture: drawn from its picture when nothing in it
    // changed; the picture is made once the same content was drawn on two
    // frames in a row, so that a layer that moves every frame is never
    // pictured. False when the container must be drawn as usual.
    bool pictured(const Container& c, const Matrix& m, double a) {
        if (!c.cacheAsPicture() || a < 1 || !isPlainScale(m) || c.scrollRect()) return false;
        auto& slot = c.renderCache();
        auto* cache = dynamic_cast<ContainerPicture*>(slot.get());
        if (!cache) {
            slot = std::make_shared<ContainerPicture>();
            cache = static_cast<ContainerPicture*>(slot.get());
        }
        int ox = snap(m.tx), oy = snap(m.ty);
        // Only a change of the bitmaps it holds changes the picture; they are
        // looked for again only after the pixels of some shown bitmap changed.
        if (!cache->bitmapsValid || cache->bitmapsSubtree != c.subtreeRevision() ||
            cache->bitmapsSeen != shownBitmapDataRevision()) {
            bool simple = true;
            cache->bitmaps = 0;
            scanPart(c, cache->bitmaps, simple);
            cache->bitmapsSubtree = c.subtreeRevision();
            cache->bitmapsSeen = shownBitmapDataRevision();
            cache->bitmapsValid = true;
        }
        ContainerPicture::Key key{c.subtreeRevision(),    cache->bitmaps,
                                  textLayoutGeneration(), thousandths(m.a),
                                  thousandths(m.d),       thousandths(m.tx - ox),
                                  thousandths(m.ty - oy), onBackground_ ? int64_t(background_) : -1};
        // The bounds walk the whole subtree: worked out again only when it changed.
        if (!cache->boundsValid || cache->boundsRevision != key.subtree) {
            cache->bounds = c.contentBounds();
            cache->boundsRevision = key.subtree;
            cache->boundsValid = true;
        }
        IntRect content = IntRect::around(m.mapRect(cache->bounds)).grown(1, 1);
        IntRect shown = content.intersected(clip_);
        if (shown.empty()) return true;
        IntRect shownHere{shown.x - ox, shown.y - oy, shown.w, shown.h};
        if (cache->picture && cache->key != key && contains(cache->area, shownHere))
            redrawChanged(c, m, key, *cache);
        if (!(cache->picture && cache->key == key && contains(cache->area, shownHere))) {
            bool steady = cache->lastSeen == key;
            cache->lastSeen = key;
            // An opaque picture that only moved still holds the part of the
            // new one that both cover.
            SurfacePtr old;
            IntRect oldArea = cache->area;
            if (cache->picture && cache->key == key && key.background >= 0) old = std::move(cache->picture);
            cache->picture.reset();
            // Inside a picture being made, a container is drawn into it
            // rather than pictured on its own as well.
            if (!steady || composing_) return false;
            // The pictures of containers inside are let go before this one is
            // made, not after: drawn into it, their content is the same, and
            // the map's picture and its layers' pictures are never held at once.
            releaseInnerPictures(c);
            // A margin around what shows, so that a layer that is dragged
            // is blitted at an offset for a while before it is drawn again.
            IntRect area =
                content.intersected(clip_.grown(clip_.w / kPictureMargin, clip_.h / kPictureMargin));
            IntRect here{area.x - ox, area.y - oy, area.w, area.h};
            IntRect kept = old ? here.intersected(oldArea) : IntRect{};
            SurfacePtr pic;
            if (!kept.empty() && oldArea.w == area.w && oldArea.h == area.h) {
                pic = std::move(old);
                movePixels(pic.get(), kept, oldArea, here);
            } else {
                pic.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h));
                if (cairo_surface_status(pic.get()) != CAIRO_STATUS_SUCCESS) return false;
                if (!kept.empty()) copyPixels(old.get(), pic.get(), kept, oldArea, here);
                old.reset();
            }
            // What is left to draw, in the picture's own pixels.
            std::vector<IntRect> bands;
            if (kept.empty()) {
                bands.push_back({0, 0, area.w, area.h});
            } else {
                IntRect k{kept.x - here.x, kept.y - here.y, kept.w, kept.h};
                bands = {{0, 0, area.w, k.y},
                         {0, k.y + k.h, area.w, area.h - k.y - k.h},
                         {0, k.y, k.x, k.h},
                         {k.x + k.w, k.y, area.w - k.x - k.w, k.h}};
            }
            Matrix shift = Matrix::translation(-area.x, -area.y);
            for (const IntRect& band : bands) {
                if (band.empty()) continue;
                CairoPtr pcr(cairo_create(pic.get()));
                cairo_rectangle(pcr.get(), band.x, band.y, band.w, band.h);
                cairo_clip(pcr.get());
                if (key.background >= 0) {
                    // Laid on the background it covers, the picture is opaque.
                    cairo_set_source_rgb(pcr.get(), ((background_ >> 16) & 0xFF) / 255.0,
                                         ((background_ >> 8) & 0xFF) / 255.0, (background_ & 0xFF) / 255.0);
                    cairo_paint(pcr.get());
                }
                cairo_set_antialias(pcr.get(), cairo_get_antialias(cr_));
                Painter inner(pcr.get(), band, masks_, shift * globalToDevice_);
                inner.drawsStraightInto(pic.get());
                inner.composing_ = true;
                inner.children(c, shift * m, 1.0);
            }
            cairo_surface_flush(pic.get());
            cache->parts = {};
            if (key.background >= 0) {
                if (!cairo_surface_get_user_data(pic.get(), &g_regionsKey)) markOpaque(pic.get());
                collectParts(c, Matrix::translation(-ox, -oy) * m, cache->parts);
            }
            cache->picture = std::move(pic);
            cache->key = key;
            cache->area = here;
        }
        // An opaque picture over the whole target needs nothing under it.
        if (clearPending_ && cache->key.background >= 0 &&
            contains({ox + cache->area.x, oy + cache->area.y, cache->area.w, cache->area.h}, clip_))
            clearPending_ = false;
        blitPicture(cache->picture.get(), ox + cache->area.x, oy + cache->area.y, 1.0);
        onBackground_ = false;
        return true;
    }

    // Brings an opaque picture up to date by drawing again only where the
    // parts that changed lie now and lay before, when they are few; leaves
    // the picture as it was otherwise.
    void redrawChanged(const Container& c, const Matrix& m, const ContainerPicture::Key& key,
                       ContainerPicture& cache) {
        ContainerPicture::Key same = cache.key;
        same.subtree = key.subtree;
        same.bitmaps = key.bitmaps;
        if (same != key || key.background < 0 || cache.parts.groups.empty() || composing_ || !masks_.empty())
            return;
        int ox = snap(m.tx), oy = snap(m.ty);
        PictureParts now;
        collectParts(c, Matrix::translation(-ox, -oy) * m, now, &cache.parts);
        std::vector<IntRect> changed;
        if (!changedAreas(cache.parts, now, changed)) return;
        std::vector<IntRect> areas;
        int64_t total = 0;
        for (IntRect r : joined(changed)) {
            // In the picture's own pixels.
            r = IntRect{r.x - cache.area.x, r.y - cache.area.y, r.w, r.h}.intersected(
                {0, 0, cache.area.w, cache.area.h});
            if (r.empty()) continue;
            total += int64_t(r.w) * r.h;
            areas.push_back(r);
        }
        // Past half the picture, drawing it whole is as cheap.
        if (2 * total > int64_t(cache.area.w) * cache.area.h) return;
        cairo_surface_t* pic = cache.picture.get();
        Matrix shift = Matrix::translation(-(ox + cache.area.x), -(oy + cache.area.y));
        for (const IntRect& r : areas) {
            CairoPtr pcr(cairo_create(pic));
            cairo_rectangle(pcr.get(), r.x, r.y, r.w, r.h);
            cairo_clip(pcr.get());
            cairo_set_source_rgb(pcr.get(), ((key.background >> 16) & 0xFF) / 255.0,
                                 ((key.background >> 8) & 0xFF) / 255.0, (key.background & 0xFF) / 255.0);
            cairo_paint(pcr.get());
            cairo_set_antialias(pcr.get(), cairo_get_antialias(cr_));
            Painter inner(pcr.get(), r, masks_, shift * globalToDevice_);
            inner.drawsStraightInto(pic);
            inner.composing_ = true;
            inner.children(c, shift * m, 1.0);
        }
        cairo_surface_flush(pic);
        cache.parts = std::move(now);
        cache.key = key;
        cache.lastSeen = key;
    }

    void children(const Container& c, const Matrix& m, double a) {
        const auto& kids = c.children();
        bool group = false;
        if (a < 1) {
            // Overlapping children fade as one picture.
            int drawn = 0;
            for (auto& k : kids)
                if (drawable(*k) && ++drawn > 1) break;
            group = drawn > 1;
        }
        IntRect savedClip = clip_;
        if (group) {
            // The group covers the children and their snapped pictures.
            IntRect r = IntRect::around(m.mapRect(c.contentBounds())).grown(1, 1).intersected(clip_);
            if (r.empty()) return;
            settle();
            cairo_save(cr_);
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
            cairo_clip(cr_);
            clip_ = r;
            cairo_push_group(cr_);
            ++groups_;
        }
        double childOpacity = group ? 1.0 : a;
        for (auto& k : kids)
            node(*k, m * k->matrix(), childOpacity);
        if (group) {
            --groups_;
            cairo_pop_group_to_source(cr_);
            paint(a);
            cairo_restore(cr_);
            clip_ = savedClip;
        }
    }

private:
    bool drawable(const DisplayObject& o) const {
        if (!o.visible() || o.alpha() <= 0) return false;
        return masks_.empty() || std::find(masks_.begin(), masks_.end(), &o) == masks_.end();
    }

    void paint(double a) {
        settle();
        if (a >= 1)
            cairo_paint(cr_);
        else
            cairo_paint_with_alpha(cr_, a);
    }

    // Clips to a scroll rectangle under `m` (snapped to whole pixels when it
    // is axis-aligned, so that a scaled root clips crisply). Returns false,
    // with nothing pushed, when nothing is left; otherwise the caller restores.
    bool pushScrollClip(const Matrix& m, const Rect& local) {
        Rect dev = m.mapRect(local);
        IntRect r = m.isAxisAligned() ? IntRect::snapped(dev) : IntRect::around(dev);
        r = r.intersected(clip_);
        if (r.empty()) return false;
        cairo_save(cr_);
        if (m.isAxisAligned()) {
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        } else {
            setMatrix(cr_, m);
            cairo_rectangle(cr_, local.x, local.y, local.width, local.height);
            cairo_identity_matrix(cr_);
            clipExact_ = false;
        }
        cairo_clip(cr_);
        clip_ = r;
        return true;
    }

    // Where the mask is drawn: through its own place in the tree, or, when it
    // has no parent, beside the masked object.
    Matrix maskToDevice(const DisplayObject& o, const DisplayObject& mask, const Matrix& m) const {
        if (mask.parentObject()) return globalToDevice_ * mask.concatenatedMatrix();
        Matrix parentToDevice = o.matrix().determinant() != 0 ? m * o.matrix().inverted() : m;
        return parentToDevice * mask.matrix();
    }

    static Rect ownBounds(const DisplayObject& o) {
        if (auto& sr = o.scrollRect()) return {0, 0, sr->width, sr->height};
        return o.contentBounds();
    }

    void blit(cairo_surface_t* s, int x, int y, double a) {
        IntRect r{x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        if (r.intersected(clip_).empty()) return;
        cairo_set_source_surface(cr_, s, x, y);
        paint(a);
    }

    // A cached picture that does not change: its opaque parts are copied,
    // its transparent parts skipped, only the rest is blended.
    void blitPicture(cairo_surface_t* s, int x, int y, double a) {
        if (IntRect{x, y, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)}
                .intersected(clip_)
                .empty())
            return;
        blitRegions(s, x, y, a, a >= 1 ? cachedRegions(s) : nullptr);
    }

    // A picture whose pixels may change: its regions are kept with the
    // revision of the pixels they were found in.
    void blitBitmap(const BitmapData& data, int x, int y, double a) {
        cairo_surface_t* s = data.surface();
        if (IntRect{x, y, data.width(), data.height()}.intersected(clip_).empty()) return;
        blitRegions(s, x, y, a, a >= 1 ? bitmapRegions(s, data.revision()) : nullptr);
    }

    void blitRegions(cairo_surface_t* s, int x, int y, double a, const PictureRegions* regions) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        if (!regions || (regions->opaque.empty() && regions->blended.empty())) {
            if (!regions || w * h < kMinRegionArea) blit(s, x, y, a);
            return;
        }
        settle();
        cairo_set_source_surface(cr_, s, x, y);
        auto fill = [&](const std::vector<IntRect>& rects) {
            bool any = false;
            for (const IntRect& r : rects) {
                IntRect d = IntRect{x + r.x, y + r.y, r.w, r.h}.intersected(clip_);
                if (d.empty()) continue;
                cairo_rectangle(cr_, d.x, d.y, d.w, d.h);
                any = true;
            }
            if (any) cairo_fill(cr_);
        };
        fill(regions->blended);
        if (straight_ && clipExact_ && groups_ == 0) {
            cairo_surface_flush(straight_);
            for (const IntRect& r : regions->opaque)
                copyStraight(s, x, y, IntRect{x + r.x, y + r.y, r.w, r.h}.intersected(clip_));
            return;
        }
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        fill(regions->opaque);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }

    // Copies the part `d` (target pixels) of a picture placed at x, y.
    void copyStraight(cairo_surface_t* s, int x, int y, const IntRect& d) {
        if (d.empty()) return;
        unsigned char* to = cairo_image_surface_get_data(straight_);
        const unsigned char* from = cairo_image_surface_get_data(s);
        if (!to || !from) return;
        auto toStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(straight_));
        auto fromStride = static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(s));
        for (int row = 0; row < d.h; ++row)
            std::memcpy(to + (d.y + row) * toStride + std::ptrdiff_t(d.x) * 4,
                        from + (d.y - y + row) * fromStride + std::ptrdiff_t(d.x - x) * 4, size_t(d.w) * 4);
        cairo_surface_mark_dirty_rectangle(straight_, d.x, d.y, d.w, d.h);
    }

    // Runs `draw` under `m`; with alpha, through a group limited to `local`.
    template <class F>
    void vector(const Matrix& m, const Rect& local, double a, F draw) {
        IntRect r = IntRect::around(m.mapRect(local)).grown(1, 1).intersected(clip_);
        if (r.empty()) return;
        settle();
        cairo_save(cr_);
        if (a < 1) {
            cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
            cairo_clip(cr_);
            cairo_push_group(cr_);
        }
        setMatrix(cr_, m);
        draw();
        if (a < 1) {
            cairo_identity_matrix(cr_);
            cairo_pop_group_to_source(cr_);
            paint(a);
        }
        cairo_restore(cr_);
    }

    void shape(const Shape& s, const Matrix& m, double a) {
        const auto& src = s.source();
        if (!src) return;
        if (isPlainScale(m)) {
            if (auto f = src->solidFill()) return solid(*f, m, a);
            if (auto img = src->raster(m.a, m.d)) {
                blitPicture(img->surface, snap(m.tx) + img->originX, snap(m.ty) + img->originY, a);
                return;
            }
        }
        vector(m, src->bounds(), a, [&] { src->draw(cr_); });
    }

    // Where the rectangle's raster would land, to the same fractions of a pixel.
    void solid(const SolidFill& f, const Matrix& m, double a) {
        const double x = snap(m.tx) + f.rect.x * m.a, y = snap(m.ty) + f.rect.y * m.d;
        const Rect device{x, y, f.rect.width * m.a, f.rect.height * m.d};
        if (IntRect::around(device).intersected(clip_).empty()) return;
        settle();
        cairo_save(cr_);
        cairo_rectangle(cr_, device.x, device.y, device.width, device.height);
        cairo_set_source_rgba(cr_, f.red, f.green, f.blue, f.alpha * a);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    void bitmap(const Bitmap& b, const Matrix& m, double a) {
        const auto& data = b.bitmapData();
        if (!data || data->disposed() || data->width() <= 0 || data->height() <= 0) return;
        cairo_surface_t* s = data->surface();
        if (m.b == 0 && m.c == 0 && m.a == 1 && m.d == 1) {
            blitBitmap(*data, snap(m.tx), snap(m.ty), a);
            return;
        }
        Rect local{0, 0, double(data->width()), double(data->height())};
        if (IntRect::around(m.mapRect(local)).intersected(clip_).empty()) return;
        cairo_save(cr_);
        setMatrix(cr_, m);
        cairo_set_source_surface(cr_, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr_),
                                 b.smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr_, 0, 0, local.width, local.height);
        cairo_clip(cr_);
        paint(a);
        cairo_restore(cr_);
    }

    void text(const TextField& t, const Matrix& m, double a) {
        if (t.boxWidth() <= 0 || t.boxHeight() <= 0) return;
        if (isPlainScale(m)) {
            bool tooLarge = false;
            cairo_surface_t* pic = textPicture(t, m.a, m.d, tooLarge);
            if (!tooLarge) {
                if (pic) blitPicture(pic, snap(m.tx), snap(m.ty), a);
                return;
            }
        }
        vector(m, {0, 0, t.boxWidth(), t.boxHeight()}, a, [&] { TextLayout::draw(cr_, t); });
    }

    cairo_t* cr_;
    IntRect clip_;
    const std::vector<const DisplayObject*>& masks_;
    Matrix globalToDevice_;
    uint32_t background_ = 0;
    bool onBackground_ = false;
    bool clearPending_ = false;
    cairo_surface_t* straight_ = nullptr;
    // Whether cairo's clip is exactly clip_, and no group is pushed: what a
    // copy straight into the target needs.
    bool clipExact_ = true;
    int groups_ = 0;
    // Drawing into a container's picture.
    bool composing_ = false;
};

}  // namespace

void Renderer::renderStage(const Stage& stage, cairo_surface_t* target) {
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return;
    stage.prepare();
    CairoPtr cr(cairo_create(target));
    uint32_t bg = stage.backgroundColor();
    std::vector<const DisplayObject*> masks;
    collectMasks(stage, masks);
    Matrix m = stage.matrix();
    Painter painter(cr.get(), clipExtents(cr.get()), masks, m * stage.concatenatedMatrix().inverted());
    painter.clearsToBackground(bg & 0xFFFFFF);
    painter.drawsStraightInto(target);
    painter.children(stage, m, 1.0);
    painter.settle();
    cr.reset();
    cairo_surface_flush(target);
}

void Renderer::renderObject(const DisplayObject& obj, cairo_t* cr, const Matrix& m,
                            const ColorTransform* ct) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    Matrix full = currentMatrix(cr) * m;
    cairo_identity_matrix(cr);
    std::vector<const DisplayObject*> masks;
    collectMasks(obj, masks);
    Matrix concat = obj.concatenatedMatrix();
    Matrix globalToDevice = concat.determinant() != 0 ? full * concat.inverted() : full;
    // Like a copy of the object as the library holds it: its own transform,
    // alpha, visibility, colour transform, filters and mask are not applied.
    Painter p(cr, clipExtents(cr), masks, globalToDevice);
    if (obj.kind() == DisplayKind::Stage) {
        const auto& stage = static_cast<const Stage&>(obj);
        uint32_t bg = stage.backgroundColor();
        cairo_save(cr);
        setMatrix(cr, full);
        cairo_rectangle(cr, 0, 0, stage.stageWidth(), stage.stageHeight());
        cairo_identity_matrix(cr);
        cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0,
                             (bg & 0xFF) / 255.0);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (ct && !ct->isIdentity())
        p.layered(obj, full, 1.0, *ct, {}, nullptr);
    else
        p.content(obj, full, 1.0);
    cairo_restore(cr);
}

bool Renderer::writePng(const Stage& stage, const std::string& path) {
    int w = stage.stageWidth(), h = stage.stageHeight();
    if (w <= 0 || h <= 0) return false;
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return false;
    renderStage(stage, s.get());
    return cairo_surface_write_to_png(s.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

FrameBuffer::~FrameBuffer() {
    if (surface_) cairo_surface_destroy(surface_);
}

bool FrameBuffer::render(const Stage& stage) {
    int w = std::max(1, stage.stageWidth()), h = std::max(1, stage.stageHeight());
    bool resized = !surface_ || w != width_ || h != height_;
    uint64_t revision = displayRevision();
    if (!resized && revision == drawnRevision_) return false;
    if (resized) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        width_ = w;
        height_ = h;
    }
    Renderer::renderStage(stage, surface_);
    drawnRevision_ = revision;
    return true;
}

const unsigned char* FrameBuffer::pixels() const {
    return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

int FrameBuffer::stride() const {
    return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}

}  // namespace platform
