#pragma once

// What a text field keeps in its render cache slot: its pango layout (made by
// TextLayout) and the picture of its drawn text (made by the renderer), each
// with the key it was made for.

#include <cairo.h>
#include <pango/pango.h>

#include <memory>

#include "platform/display/text_field.h"
#include "platform/render/text_layout.h"

namespace platform {

struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const {
        if (s) cairo_surface_destroy(s);
    }
};

struct TextRenderCache : DisplayObject::RenderCache {
    std::unique_ptr<PangoLayout, GObjectUnref> layout;
    uint64_t layoutRevision = 0;
    uint64_t layoutGeneration = 0;
    int layoutWidth = 0;  // pango units, -1 when unbounded
    FitInfo fit;          // of the layout above

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> picture;  // nullptr when nothing is drawn
    bool pictureValid = false;
    uint64_t pictureRevision = 0;
    uint64_t pictureGeneration = 0;
    long pictureScaleX = 0, pictureScaleY = 0;  // device scale in thousandths
};

// The field's cache, created on first use.
inline TextRenderCache& textRenderCache(const TextField& field) {
    auto& slot = field.renderCache();
    if (auto* c = dynamic_cast<TextRenderCache*>(slot.get())) return *c;
    auto c = std::make_shared<TextRenderCache>();
    slot = c;
    return *c;
}

// Moves on every TextLayout::reset(), so that layouts and pictures made with
// an older font map are made again.
uint64_t textLayoutGeneration();

}  // namespace platform
