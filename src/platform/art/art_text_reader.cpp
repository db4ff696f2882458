/*
 * Fills a node's TextTemplate from a text element: its box, format, options and default text. The
 * text is gathered by walking the nested tspans into lines of styled runs, which are then cleaned
 * of extra whitespace and joined as plain text or HTML. Nothing is kept between calls; each step
 * writes into the node, and the later ones read what the earlier ones stored.
 */
#include "platform/art/art_text_reader.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/art/art_document.h"
#include "platform/art/art_names.h"
#include "platform/art/art_values.h"
#include "platform/services/text_util.h"

namespace platform::art {

namespace {

// A stream drops trailing zeros, so 12.0 becomes "12" and 12.5 stays "12.5"; std::to_string would
// write "12.000000".
std::string formatNumber(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

}  // namespace

void ArtTextReader::read(pugi::xml_node n, ArtNode& out) const {
    // The content comes last: it needs html, wordWrap and multiline from the options, and markup
    // compares each run with the finished format.
    readBox(n, out);
    readFormat(n, out.text.format);
    readOptions(n, out.text);
    readContent(n, out.text);
}

void ArtTextReader::readBox(pugi::xml_node n, ArtNode& out) const {
    auto boxAttr = n.attribute("data-box");
    if (!boxAttr) doc_.fail(n, "a text field needs data-box=\"x y width height\"");
    auto box = parseNumberList(boxAttr.value());
    if (!box || box->size() != 4 || (*box)[2] < 0 || (*box)[3] < 0)
        doc_.fail(n, std::string("data-box is \"x y width height\", not \"") + boxAttr.value() + "\"");
    // The corner moves the field and is not stored. "10 5 100 20" appends a translation by 10, 5
    // to the matrix and leaves a box of 100 by 20. A negative corner is fine, a negative size is
    // not.
    out.matrix = out.matrix * Matrix::translation((*box)[0], (*box)[1]);
    out.text.boxWidth = (*box)[2];
    out.text.boxHeight = (*box)[3];
}

void ArtTextReader::readFormat(pugi::xml_node n, TextFormat& f) const {
    f.font = fontFamily(n, doc_.inherited(n, "font-family"));
    f.size = 16;  // SVG's own default, so that a browser shows the same
    if (auto v = doc_.inherited(n, "font-size")) {
        auto s = parseLength(*v);
        if (!s || *s <= 0) doc_.fail(n, "font-size is a size in px, not \"" + *v + "\"");
        f.size = *s;
    }
    // Passing n as both field and element makes readStyle look at inherited properties. It leaves
    // colour, size and face unset in that case, so these are read separately here.
    Style base = readStyle(n, n, {});
    f.bold = base.bold;
    f.italic = base.italic;
    f.underline = base.underline;
    f.color = 0x000000;
    if (auto v = doc_.inherited(n, "fill")) f.color = doc_.color(n, "fill", *v);
    if (auto v = doc_.inherited(n, "text-anchor")) f.align = readAlign(n, *v);
    if (auto v = doc_.inherited(n, "letter-spacing"); v && *v != "normal") {
        auto s = parseLength(*v);
        if (!s) doc_.fail(n, "letter-spacing is a length in px, not \"" + *v + "\"");
        f.letterSpacing = *s;
    }
    if (auto a = n.attribute("data-leading")) f.leading = doc_.number(n, "data-leading", a.value());
}

TextFormat::Align ArtTextReader::readAlign(pugi::xml_node n, const std::string& anchor) const {
    if (anchor == "start") return TextFormat::Align::Left;
    if (anchor == "middle") return TextFormat::Align::Center;
    if (anchor == "end") return TextFormat::Align::Right;
    doc_.fail(n, "text-anchor must be start, middle or end, not \"" + anchor + "\"");
}

void ArtTextReader::readOptions(pugi::xml_node n, TextTemplate& t) const {
    t.html = doc_.flag(n, "data-html", false);
    t.multiline = doc_.flag(n, "data-multiline", false);
    t.wordWrap = doc_.flag(n, "data-wordwrap", false);
    t.input = doc_.flag(n, "data-input", false);
    // t.input is the default, so it must be read first: data-input="1" alone also makes the field
    // selectable, and data-selectable="0" can still turn that off.
    t.selectable = doc_.flag(n, "data-selectable", t.input);
    if (auto a = n.attribute("data-autosize")) t.autoSize = readAutoSize(n, a);
    if (auto a = n.attribute("data-maxchars")) {
        auto v = parseInt(a.value());
        if (!v || *v < 0)
            doc_.fail(n, std::string("data-maxchars is a whole number, not \"") + a.value() + "\"");
        t.maxChars = *v;
    }
    t.restrict = n.attribute("data-restrict").value();
    if (auto a = n.attribute("data-border")) {
        t.border = true;
        t.borderColor = doc_.color(n, "data-border", a.value());
    }
    if (auto a = n.attribute("data-background")) {
        t.background = true;
        t.backgroundColor = doc_.color(n, "data-background", a.value());
    }
}

TextField::AutoSize ArtTextReader::readAutoSize(pugi::xml_node n, pugi::xml_attribute a) const {
    std::string_view v = trim(a.value());
    if (v == "none") return TextField::AutoSize::None;
    if (v == "left") return TextField::AutoSize::Left;
    if (v == "center") return TextField::AutoSize::Center;
    if (v == "right") return TextField::AutoSize::Right;
    doc_.fail(n, "data-autosize must be none, left, center or right, not \"" + std::string(v) + "\"");
}

std::string ArtTextReader::fontFamily(pugi::xml_node n, const std::optional<std::string>& value) const {
    if (!value) return "DejaVu Sans";
    // Only the first family counts: "'DejaVu Serif', serif" loses its quotes and matches, while
    // "Arial, sans-serif" is refused in spite of its second name. The names returned are never
    // empty, so an empty Style::face can mean that none was set.
    std::string_view first = trim(std::string_view(*value).substr(0, value->find(',')));
    if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"') && first.back() == first.front())
        first = first.substr(1, first.size() - 2);
    std::string l = toLower(first);
    if (l == "dejavu sans" || l == "sans-serif") return "DejaVu Sans";
    if (l == "dejavu sans mono" || l == "monospace") return "DejaVu Sans Mono";
    if (l == "dejavu serif" || l == "serif") return "DejaVu Serif";
    doc_.fail(n, "font \"" + std::string(first) +
                     "\" is not one of the game's fonts (DejaVu Sans, DejaVu Sans Mono, DejaVu Serif)");
}

// The style a <text> or <tspan> sets for its characters. For the field
// itself properties are inherited from the groups around it.
ArtTextReader::Style ArtTextReader::readStyle(pugi::xml_node field, pugi::xml_node n, Style s) const {
    // s arrives with the style of the elements around n and leaves with n's changes. A tspan
    // therefore looks only at its own properties: what its parents set is already in s, and a
    // nested font-weight="normal" can switch bold off again.
    bool own = n != field;
    auto get = [&](std::string_view p) { return own ? ArtDocument::prop(n, p) : doc_.inherited(n, p); };
    if (auto v = get("font-weight")) {
        auto w = parseInt(*v);
        if (*v == "bold" || *v == "bolder" || (w && *w >= 600))
            s.bold = true;
        else if (*v == "normal" || *v == "lighter" || w)
            s.bold = false;
        else
            doc_.fail(n, "bad font-weight \"" + *v + "\"");
    }
    if (auto v = get("font-style")) {
        if (*v == "italic" || *v == "oblique")
            s.italic = true;
        else if (*v == "normal")
            s.italic = false;
        else
            doc_.fail(n, "bad font-style \"" + *v + "\"");
    }
    if (auto v = get("text-decoration")) s.underline = v->find("underline") != std::string::npos;
    if (own) {
        if (auto v = ArtDocument::prop(n, "fill")) s.color = doc_.color(n, "fill", *v);
        if (auto v = ArtDocument::prop(n, "font-size")) {
            auto px = parseLength(*v);
            if (!px || *px <= 0) doc_.fail(n, "font-size is a size in px, not \"" + *v + "\"");
            s.size = *px;
        }
        if (auto v = ArtDocument::prop(n, "font-family")) s.face = fontFamily(n, v);
    }
    return s;
}

bool ArtTextReader::styled(pugi::xml_node n) {
    for (const char* p : {"font-weight", "font-style", "text-decoration", "fill", "font-size", "font-family"})
        if (ArtDocument::prop(n, p)) return true;
    return false;
}

// The default text: character data with SVG's whitespace rules; each
// <tspan x=...> starts a line; styled spans become HTML tags.
void ArtTextReader::readContent(pugi::xml_node n, TextTemplate& t) const {
    // One line exists from the start, so that collectLines can append to lines.back().
    std::vector<Line> lines(1);
    bool sawLine = false;
    collectLines(n, n, Style{}, true, t, lines, sawLine);
    // In a word-wrapped field the lines are only the preview's wrapping:
    // they flow together, and an empty line separates paragraphs.
    std::string text, previous;
    bool hardBreak = false;
    // Wrapped lines "One two", "three", "" and "Next" give a space, then two breaks, since a break
    // is soft only between two lines with text. The result is "One two three", an empty line and
    // "Next", and it needs data-multiline.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lineText(lines[i], t);
        if (i) {
            bool soft = t.wordWrap && !previous.empty() && !line.empty();
            text += soft ? " " : t.html ? "<br>" : "\n";
            hardBreak = hardBreak || !soft;
        }
        text += line;
        previous = std::move(line);
    }
    if (hardBreak && !t.multiline) doc_.fail(n, "several lines need data-multiline=\"1\"");
    t.text = std::move(text);
}

void ArtTextReader::collectLines(pugi::xml_node field, pugi::xml_node p, const Style& st, bool top,
                                 const TextTemplate& t, std::vector<Line>& lines, bool& sawLine) const {
    for (auto c : p.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            lines.back().push_back({c.value(), st});
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        std::string_view tag = c.name();
        if (isForeign(tag) || tag == "title" || tag == "desc") continue;
        if (tag != "tspan") doc_.fail(c, "a text field holds only text and <tspan>s");
        for (auto a : c.attributes())
            if (startsWith(a.name(), "data-"))
                doc_.fail(c, std::string(a.name()) + " does not apply to a <tspan>; put it on the <text>");
        if (c.attribute("x")) {
            if (!top) doc_.fail(c, "a line (<tspan x=...>) must sit directly inside the <text>");
            // Whitespace before the first positioned tspan is only indentation and must not become
            // an empty first line, so that tspan reuses the line; real text before it keeps its
            // own. Later ones start a new line even after an empty one, which keeps paragraph
            // gaps.
            bool empty = true;
            for (auto& r : lines.back())
                if (!isWhitespace(r.text)) empty = false;
            if (sawLine || !empty) lines.emplace_back();
            sawLine = true;
        }
        if (!t.html && styled(c))
            doc_.fail(c, "styled text inside a plain field; make it an HTML field (data-html=\"1\")");
        collectLines(field, c, readStyle(field, c, st), false, t, lines, sawLine);
    }
}

// Runs of whitespace become one space; a line's ends are trimmed.
std::vector<std::string> ArtTextReader::collapseWhitespace(const Line& runs) {
    std::vector<std::string> texts(runs.size());
    bool any = false;
    // Index of the run where a gap began, or -1. The space is written only when a further
    // character follows, and into that run: "Hello " and " world" give "Hello " and "world". Gaps
    // at the start are ignored while any is false, and gaps at the end are never written.
    int pending = -1;
    for (size_t i = 0; i < runs.size(); ++i) {
        for (char ch : runs[i].text) {
            if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                if (any && pending < 0) pending = static_cast<int>(i);
                continue;
            }
            if (pending >= 0) texts[static_cast<size_t>(pending)] += ' ';
            pending = -1;
            texts[i] += ch;
            any = true;
        }
    }
    return texts;
}

std::string ArtTextReader::lineText(const Line& runs, const TextTemplate& t) {
    std::vector<std::string> texts = collapseWhitespace(runs);
    std::string line;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Runs left empty are skipped, or they would produce tags around nothing.
        if (texts[i].empty()) continue;
        line += t.html ? markup(runs[i].style, texts[i], t.format) : texts[i];
    }
    return line;
}

// Only what differs from the field's own format becomes a tag.
std::string ArtTextReader::markup(const Style& s, const std::string& text, const TextFormat& f) {
    std::string open, close;
    // Colour, size and face are written whenever a tspan set them, even if they equal the field's.
    if (s.color || s.size || !s.face.empty()) {
        open += "<font";
        if (s.color) {
            char buf[16];
            // Padding to six digits matters: 0x00ff00 must give "#00ff00", not "#ff00".
            std::snprintf(buf, sizeof buf, "#%06x", *s.color);
            open += std::string(" color=\"") + buf + "\"";
        }
        if (s.size) open += " size=\"" + formatNumber(*s.size) + "\"";
        if (!s.face.empty()) open += " face=\"" + s.face + "\"";
        open += ">";
        close = "</font>";
    }
    // Opening tags are appended and closing tags put in front, so the tags nest correctly, with
    // font outermost.
    if (s.bold && !f.bold) open += "<b>", close = "</b>" + close;
    if (s.italic && !f.italic) open += "<i>", close = "</i>" + close;
    if (s.underline && !f.underline) open += "<u>", close = "</u>" + close;
    return open + escapeHtml(text) + close;
}

}  // namespace platform::art
