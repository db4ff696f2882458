#pragma once

// Text layout with pango, in design units. Fonts come from a fixed set
// registered with fontconfig (the bundled DejaVu faces), hinting of metrics is
// off and glyph positions are not rounded, so line breaks and sizes are the
// same headless and at any window size.

#include <cairo.h>

#include <functional>

#include "platform/display/text_field.h"

namespace platform {

// How a field's text sits in its box, as laid out: the size it was shrunk to
// and whether it fits.
struct FitInfo {
    double scale = 1;  // of the field's own font sizes
    double textWidth = 0, textHeight = 0;
    double innerWidth = 0, innerHeight = 0;  // the box less its gutter
    int numLines = 0;
    bool fitsWidth = true, fitsHeight = true;
    bool brokenWord = false;  // a line break inside a word
    bool fits() const { return fitsWidth && fitsHeight && !brokenWord; }
};

class TextLayout {
public:
    // Lays out the field's text inside its box (less the gutter) and measures it.
    static TextMetrics measure(const TextField& field);
    // Draws the field (background, border, text) in its own coordinates onto cr.
    static void draw(cairo_t* cr, const TextField& field);
    // How the field's laid-out text fits its box.
    static FitInfo fit(const TextField& field);
    // Called with every field drawn, also into a cached picture (the fit
    // check of the test kit); none by default.
    using DrawObserver = std::function<void(const TextField&)>;
    static void setDrawObserver(DrawObserver observer);
    // Drops cached layouts and the font map (tests).
    static void reset();
};

}  // namespace platform
