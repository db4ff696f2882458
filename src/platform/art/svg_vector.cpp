#include "platform/art/svg_vector.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

namespace platform {

namespace {
std::string takeMessage(GError* err, const char* fallback) {
    std::string m = err && err->message ? err->message : fallback;
    if (err) g_error_free(err);
    return m;
}
}  // namespace

SvgVector::SvgVector(std::string document, double viewportWidth, double viewportHeight)
    : document_(std::move(document)), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {
    GError* err = nullptr;
    // No base file: the document cannot reach anything outside itself.
    handle_ =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document_.data()), document_.size(), &err);
    if (!handle_)
        throw std::runtime_error("librsvg refused the drawing: " + takeMessage(err, "unknown error"));
    // Absolute units (mm, pt) as a browser reads them; plain numbers are px.
    rsvg_handle_set_dpi(handle_, 96);
    RsvgRectangle viewport{0, 0, viewportWidth_, viewportHeight_};
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(handle_, nullptr, &viewport, &ink, &logical, &err)) {
        g_object_unref(handle_);
        handle_ = nullptr;
        throw std::runtime_error("librsvg could not measure the drawing: " +
                                 takeMessage(err, "unknown error"));
    }
    bounds_ = {ink.x, ink.y, ink.width, ink.height};
}

SvgVector::~SvgVector() {
    if (handle_) g_object_unref(handle_);
}

void SvgVector::render(cairo_t* cr) const {
    // The document has no viewBox, so its user space is the context's
    // current one: the leaf's coordinates. The viewport only sets what
    // percentages mean; librsvg does not clip the outermost element to it.
    RsvgRectangle viewport{0, 0, viewportWidth_, viewportHeight_};
    GError* err = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!rsvg_handle_render_document(handle_, cr, &viewport, &err)) {
        // A drawing that loaded once renders; a failure here is a cairo
        // error state that the caller's context already carries.
        if (err) g_error_free(err);
    }
}

void SvgVector::draw(cairo_t* cr) const {
    if (bounds_.empty()) return;
    cairo_save(cr);
    render(cr);
    cairo_restore(cr);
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
