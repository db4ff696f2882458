// Temporary: replaced by the pango implementation.
#include "platform/text_layout.h"

namespace platform {
TextMetrics TextLayout::measure(const TextField& f) {
    TextMetrics m;
    m.textWidth = f.text().size() * 7.0;
    m.textHeight = 14;
    m.numLines = 1;
    return m;
}
void TextLayout::draw(cairo_t*, const TextField&) {}
void TextLayout::reset() {}
}  // namespace platform
