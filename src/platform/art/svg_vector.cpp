#include "platform/art/svg_vector.h"

#include <librsvg/rsvg.h>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <stdexcept>
#include <string_view>

namespace platform {

namespace {
std::string takeMessage(GError* err, const char* fallback) {
    std::string m = err && err->message ? err->message : fallback;
    if (err) g_error_free(err);
    return m;
}

// Parses a document that librsvg accepted once: a failure now is a fault of
// the library, not of the art.
_RsvgHandle* parse(const std::string& document, GError** err) {
    // No base file: the document cannot reach anything outside itself.
    _RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), err);
    // Absolute units (mm, pt) as a browser reads them; plain numbers are px.
    if (h) rsvg_handle_set_dpi(h, 96);
    return h;
}

bool number(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [at, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && at == end && *text;
}

// #rgb or #rrggbb.
bool colour(std::string_view v, SolidFill& f) {
    if (v.empty() || v[0] != '#' || (v.size() != 4 && v.size() != 7)) return false;
    unsigned value = 0;
    auto [at, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    if (ec != std::errc() || at != v.data() + v.size()) return false;
    if (v.size() == 4)
        value = ((value >> 8) & 0xF) * 0x110000 | ((value >> 4) & 0xF) * 0x1100 | (value & 0xF) * 0x11;
    f.red = ((value >> 16) & 0xFF) / 255.0;
    f.green = ((value >> 8) & 0xFF) / 255.0;
    f.blue = (value & 0xFF) / 255.0;
    return true;
}

// The painting attributes of the drawing's group and its rectangle. False
// for anything that could draw more than a plain fill.
bool paint(pugi::xml_node n, SolidFill& f, bool& filled) {
    for (auto a : n.attributes()) {
        std::string_view name = a.name(), v = a.value();
        double x = 0;
        if (name == "fill") {
            if (!colour(v, f)) return false;
            filled = true;
        } else if (name == "opacity" || name == "fill-opacity") {
            if (!number(a.value(), x) || x < 0 || x > 1) return false;
            f.alpha *= x;
        } else if (name == "stroke") {
            if (v != "none") return false;
        } else if (name == "x" || name == "y" || name == "width" || name == "height") {
            if (std::string_view(n.name()) != "rect" || !number(a.value(), x)) return false;
        } else if (!(name.starts_with("stroke-") || name.starts_with("font") || name == "fill-rule" ||
                     name == "clip-rule" || name == "id")) {
            return false;
        }
    }
    return true;
}

// The drawing as one rectangle of one colour, when it is only that.
std::optional<SolidFill> solidOf(const std::string& document) {
    if (document.find("<rect") == std::string::npos || std::count(document.begin(), document.end(), '<') > 6)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(document.data(), document.size())) return std::nullopt;
    pugi::xml_node svg = doc.document_element(), group, rect;
    for (auto c : svg.children()) {
        std::string_view name = c.name();
        if (c.type() != pugi::node_element) return std::nullopt;
        if (name == "defs" && !c.first_child()) continue;
        if (name != "g" || group) return std::nullopt;
        group = c;
    }
    for (auto c : group.children()) {
        if (c.type() != pugi::node_element || std::string_view(c.name()) != "rect" || rect)
            return std::nullopt;
        rect = c;
    }
    SolidFill f;
    bool filled = false;
    if (!rect || !paint(group, f, filled) || !paint(rect, f, filled)) return std::nullopt;
    if (!filled) f.red = f.green = f.blue = 0;  // black, as SVG fills by default
    double x = 0, y = 0, w = 0, h = 0;
    number(rect.attribute("x").value(), x);
    number(rect.attribute("y").value(), y);
    if (!number(rect.attribute("width").value(), w) || !number(rect.attribute("height").value(), h) ||
        w <= 0 || h <= 0)
        return std::nullopt;
    f.rect = {x, y, w, h};
    return f;
}

}  // namespace

// The drawings parsed now, the one used last first. Its lock is never taken
// while holding a drawing's own lock; a drawing busy elsewhere is let go later.
struct ParsedDrawings {
    static constexpr size_t kKeptText = 160 << 10;

    std::mutex mutex;
    std::list<const SvgVector*> used;  // the one used last first
    size_t text = 0;                   // the bytes of their documents
    uint64_t round = 0;                // trims so far

    static ParsedDrawings& get() {
        static ParsedDrawings* parsed = new ParsedDrawings;  // outlives every drawing
        return *parsed;
    }

    void touch(const SvgVector& d) {
        std::lock_guard<std::mutex> lock(mutex);
        d.touchedRound_ = round;
        if (d.listed_) {
            used.splice(used.begin(), used, d.entry_);
        } else {
            d.entry_ = used.insert(used.begin(), &d);
            d.listed_ = true;
            text += d.document_.size();
        }
        letGoWhile([&](const SvgVector&) { return text > kKeptText; });
    }

    void trim(size_t keptText, int keptRounds) {
        std::lock_guard<std::mutex> lock(mutex);
        ++round;
        letGoWhile([&](const SvgVector& old) {
            return text > keptText && round - old.touchedRound_ > static_cast<uint64_t>(keptRounds);
        });
    }

    // From the drawing used longest ago, while `more` says so; the one used
    // last stays. Under the list's lock.
    template <class More>
    void letGoWhile(const More& more) {
        if (used.empty()) return;
        for (auto it = std::prev(used.end()); it != used.begin() && more(**it);) {
            const SvgVector* old = *it;
            std::unique_lock<std::mutex> oldLock(old->mutex_, std::try_to_lock);
            if (!oldLock) {
                --it;
                continue;
            }
            if (old->handle_) g_object_unref(old->handle_);
            old->handle_ = nullptr;
            old->listed_ = false;
            text -= old->document_.size();
            it = std::prev(used.erase(it));
        }
    }

    void forget(const SvgVector& d) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!d.listed_) return;
        used.erase(d.entry_);
        text -= d.document_.size();
        d.listed_ = false;
    }
};

SvgVector::SvgVector(std::string document, double viewportWidth, double viewportHeight)
    : document_(std::move(document)), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {
    GError* err = nullptr;
    handle_ = parse(document_, &err);
    if (!handle_)
        throw std::runtime_error("librsvg refused the drawing: " + takeMessage(err, "unknown error"));
    RsvgRectangle viewport{0, 0, viewportWidth_, viewportHeight_};
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(handle_, nullptr, &viewport, &ink, &logical, &err)) {
        g_object_unref(handle_);
        handle_ = nullptr;
        throw std::runtime_error("librsvg could not measure the drawing: " +
                                 takeMessage(err, "unknown error"));
    }
    bounds_ = {ink.x, ink.y, ink.width, ink.height};
    // librsvg draws a group with an opacity (or a filter or a mask) on a
    // surface of its own as large as the viewport from the origin, whatever
    // the group's size: a small drawing would cost a surface of the stage.
    // The viewport then only needs to reach as far as the ink, and nothing
    // is drawn differently: what such a group has outside the viewport's
    // surface is cut either way. Percentages would resolve against the
    // viewport's size, so a document with any keeps the file's viewport.
    renderWidth_ = viewportWidth_;
    renderHeight_ = viewportHeight_;
    if (document_.find('%') == std::string::npos && !bounds_.empty()) {
        renderWidth_ = std::min(std::max(std::ceil(bounds_.right()) + 1, 1.0), viewportWidth_);
        renderHeight_ = std::min(std::max(std::ceil(bounds_.bottom()) + 1, 1.0), viewportHeight_);
    }
    solid_ = solidOf(document_);
    // What librsvg draws on a surface of its own; a rough look suffices.
    for (const char* layered : {" opacity=", ";opacity:", "\"opacity:", " mask=", " filter="})
        layered_ = layered_ || document_.find(layered) != std::string::npos;
    ParsedDrawings::get().touch(*this);
}

SvgVector::~SvgVector() {
    ParsedDrawings::get().forget(*this);
    if (handle_) g_object_unref(handle_);
}

void SvgVector::trimParsed(size_t keptText, int keptRounds) {
    ParsedDrawings::get().trim(keptText, keptRounds);
}

bool SvgVector::parsed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handle_ != nullptr;
}

_RsvgHandle* SvgVector::handle() const {
    if (!handle_) {
        GError* err = nullptr;
        handle_ = parse(document_, &err);
        if (err) g_error_free(err);
    }
    return handle_;
}

// A group with an opacity is drawn on a surface that starts at the
// document's origin: a drawing whose ink lies far from it would take a
// surface from the origin to the ink. Moved by a whole number of device
// pixels to near its ink, the drawing's surface starts there instead, and
// what lands in it is the same. Only on a context that puts the origin on a
// whole pixel, at a plain scale (a raster's); false when not drawn.
bool SvgVector::renderMoved(cairo_t* cr) const {
    constexpr double kWorthMoving = 64;  // device pixels of surface saved, along an axis
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (!layered_ || m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0))
        return false;
    // Pixels of the surface start one before the ink's; nothing before the
    // origin, which the surface did not reach either.
    auto start = [](double ink, double scale) {
        double gap = std::floor(ink * scale) - 1;
        return gap >= kWorthMoving ? gap / scale : 0.0;
    };
    const double x = start(bounds_.x, m.xx), y = start(bounds_.y, m.yy);
    if (x == 0 && y == 0) return false;
    const size_t open = document_.find('>'), close = document_.rfind("</svg>");
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    char shift[96];
    std::snprintf(shift, sizeof shift, "<g transform=\"translate(%.17g %.17g)\">", -x, -y);
    std::string moved = document_.substr(0, open + 1) + shift + document_.substr(open + 1, close - open - 1) +
                        "</g>" + document_.substr(close);
    GError* err = nullptr;
    _RsvgHandle* h = parse(moved, &err);
    if (!h) {
        if (err) g_error_free(err);
        return false;
    }
    RsvgRectangle viewport{0, 0, renderWidth_ - x, renderHeight_ - y};
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (!rsvg_handle_render_document(h, cr, &viewport, &err) && err) g_error_free(err);
    cairo_restore(cr);
    g_object_unref(h);
    return true;
}

void SvgVector::render(cairo_t* cr) const {
    if (renderMoved(cr)) return;
    // The document has no viewBox, so its user space is the context's
    // current one: the leaf's coordinates. The viewport sets what
    // percentages mean and how large a group's own surface is; librsvg does
    // not clip the outermost element to it.
    RsvgRectangle viewport{0, 0, renderWidth_, renderHeight_};
    GError* err = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        _RsvgHandle* h = handle();
        if (h && !rsvg_handle_render_document(h, cr, &viewport, &err)) {
            // A drawing that loaded once renders; a failure here is a cairo
            // error state that the caller's context already carries.
            if (err) g_error_free(err);
        }
    }
    ParsedDrawings::get().touch(*this);
}

void SvgVector::draw(cairo_t* cr) const {
    if (bounds_.empty()) return;
    cairo_save(cr);
    render(cr);
    cairo_restore(cr);
}

Rect SvgVector::inkBounds() const {
    std::call_once(inkFound_, [this] {
        ink_ = bounds_;
        // librsvg stretches the ink bounds of a straight line (a fill of no
        // area) to the origin: bounds that start right at it are looked at
        // by drawing once at one pixel a unit, when large enough to matter.
        constexpr double kWorthLooking = 128 * 128;
        if ((bounds_.x != 0 && bounds_.y != 0) || bounds_.width * bounds_.height < kWorthLooking) return;
        const int x0 = static_cast<int>(std::floor(bounds_.x)), y0 = static_cast<int>(std::floor(bounds_.y));
        const int w = static_cast<int>(std::ceil(bounds_.right())) - x0 + 1;
        const int h = static_cast<int>(std::ceil(bounds_.bottom())) - y0 + 1;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, -x0, -y0);
        render(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; data && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (data[std::ptrdiff_t(y) * stride + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        cairo_surface_destroy(s);
        if (right < 0) return;
        // Two units around what was drawn hold the finest ink at any scale.
        constexpr double kMargin = 2;
        Rect found{x0 + left - kMargin, y0 + top - kMargin, right - left + 1 + 2 * kMargin,
                   bottom - top + 1 + 2 * kMargin};
        found = found.intersected(bounds_);
        if (!found.empty() && found.width * found.height * 4 < bounds_.width * bounds_.height * 3)
            ink_ = found;
    });
    return ink_;
}

bool SvgVector::hitTest(Point p) const {
    if (!bounds_.contains(p)) return false;
    // One pixel of coverage around the point.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -p.x + 0.5, -p.y + 0.5);
    render(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    bool hit = cairo_image_surface_get_data(s)[0] != 0;
    cairo_surface_destroy(s);
    return hit;
}

}  // namespace platform
