/*
 * Fills an ArtNode from an XML text node through const methods that pass results back by return
 * value or reference parameter. The reader holds nothing but a reference to its document, so one
 * reader can serve several nodes. In between, text is kept as lines of runs, each run pairing a
 * string with its own style.
 */
#pragma once

// Text fields: a <text> with its box, format, options and default text.

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/art/art_template.h"

namespace platform::art {

class ArtDocument;

class ArtTextReader {
public:
    explicit ArtTextReader(const ArtDocument& doc) : doc_(doc) {}

    void read(pugi::xml_node n, ArtNode& out) const;

private:
    struct Style {
        bool bold = false, italic = false, underline = false;
        // Unset is distinct from a real zero: black is a colour of 0.
        std::optional<uint32_t> color;
        std::optional<double> size;
        std::string face;
    };
    struct Run {
        std::string text;
        Style style;
    };
    using Line = std::vector<Run>;

    void readBox(pugi::xml_node n, ArtNode& out) const;
    void readFormat(pugi::xml_node n, TextFormat& f) const;
    TextFormat::Align readAlign(pugi::xml_node n, const std::string& anchor) const;
    void readOptions(pugi::xml_node n, TextTemplate& t) const;
    TextField::AutoSize readAutoSize(pugi::xml_node n, pugi::xml_attribute a) const;
    std::string fontFamily(pugi::xml_node n, const std::optional<std::string>& value) const;
    Style readStyle(pugi::xml_node field, pugi::xml_node n, Style s) const;
    static bool styled(pugi::xml_node n);

    void readContent(pugi::xml_node n, TextTemplate& t) const;
    // Lines and sawLine are references, so what one call adds stays visible to the next.
    void collectLines(pugi::xml_node field, pugi::xml_node p, const Style& st, bool top,
                      const TextTemplate& t, std::vector<Line>& lines, bool& sawLine) const;
    static std::vector<std::string> collapseWhitespace(const Line& runs);
    static std::string lineText(const Line& runs, const TextTemplate& t);
    static std::string markup(const Style& s, const std::string& text, const TextFormat& f);

    // The document must outlive the reader.
    const ArtDocument& doc_;
};

}  // namespace platform::art
