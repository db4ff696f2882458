#pragma once

// Text layout with pango, in design units. Fonts come from a fixed set
// registered with fontconfig (the bundled DejaVu faces), hinting of metrics is
// off and glyph positions are not rounded, so line breaks and sizes are the
// same headless and at any window size.

#include <cairo.h>

#include "platform/display/text_field.h"

namespace platform {

class TextLayout {
public:
    // Lays out the field's text inside its box (less the gutter) and measures it.
    static TextMetrics measure(const TextField& field);
    // Draws the field (background, border, text) in its own coordinates onto cr.
    static void draw(cairo_t* cr, const TextField& field);
    // Drops cached layouts and the font map (tests).
    static void reset();
};

}  // namespace platform
