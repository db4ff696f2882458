#pragma once

// The fixed set of fonts that all text is laid out with: the DejaVu faces,
// registered in a private fontconfig configuration, so that no font installed
// on the player's machine changes a line break.

#include <pango/pango.h>

#include <string>

namespace platform {

class FontConfig {
public:
    // The pango font map over the fixed font set, made on first use and owned
    // here. Falls back to fontconfig's default configuration (with a warning on
    // standard error) when the DejaVu faces cannot be found.
    static PangoFontMap* fontMap();
    // The folder the faces were loaded from, or "" when the default
    // configuration is in use. Valid after fontMap().
    static const std::string& fontDirectory();
    // Drops the font map; the next fontMap() builds it again.
    static void reset();
};

}  // namespace platform
