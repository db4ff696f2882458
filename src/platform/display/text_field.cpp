/*
 * Turns a text box's source, plain or HTML, into plain text, Pango markup and a box size. One
 * string plus the html_ flag holds the content, and both views are computed from it on request by
 * convertHtml or escapeMarkup. Setters here compare first and, on a real change, go through
 * changed(), which drops the cached metrics, refits an auto-sized box and asks for a redraw. Typed
 * input and deletion work on code points of the plain text, store the result through setText and
 * then dispatch Change.
 */
#include "platform/display/text_field.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/render/text_layout.h"
#include "platform/services/text_util.h"

namespace platform {

// ---- UTF-8 ----------------------------------------------------------------

std::u32string utf8ToUtf32(std::string_view s) {
    // A byte that starts no complete sequence becomes U+FFFD and uses up one byte, so the loop
    // always advances. The length checks keep a sequence cut off at the end from reading past the
    // view.
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // The lead byte gives the high bits and each following byte six more: C3 A9 gives (3
            // << 6) | 0x29 = 0xE9.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            n = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            n = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            n = 4;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Picks the shortest form by range, the inverse of the decoding above: 0xE9 is below 0x800 and
// becomes C3 A9.
std::string utf32ToUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Counts code points without decoding, by skipping continuation bytes, which have the bit form
// 10xxxxxx.
size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---- the HTML subset --------------------------------------------------------

namespace {

// Quotes are escaped too, because the result is also placed inside a quoted attribute (the
// font_family of a span), not only between tags.
std::string escapeMarkup(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Value of an attribute in a tag's text, or "".
std::string attribute(std::string_view tag, std::string_view name) {
    // The search runs on a lowercased copy, but the value is cut from the original tag so its case
    // survives. Offsets are shared between the two, so toLower must keep the byte length.
    std::string t = toLower(tag);
    size_t pos = 0;
    while ((pos = t.find(name, pos)) != std::string::npos) {
        size_t after = pos + name.size();
        // The name must start the tag or follow whitespace and be followed by '=', so looking for
        // "size" does not stop at "fontsize=3".
        bool wordStart = pos == 0 || std::isspace(static_cast<unsigned char>(t[pos - 1]));
        size_t eq = after;
        while (eq < t.size() && t[eq] == ' ')
            ++eq;
        if (!wordStart || eq >= t.size() || t[eq] != '=') {
            pos = after;
            continue;
        }
        size_t v = eq + 1;
        while (v < t.size() && t[v] == ' ')
            ++v;
        if (v >= t.size()) return "";
        char q = t[v];
        if (q == '"' || q == '\'') {
            size_t end = tag.find(q, v + 1);
            // A missing closing quote makes the value run to the end of the tag.
            if (end == std::string::npos) end = tag.size();
            return std::string(tag.substr(v + 1, end - v - 1));
        }
        size_t end = v;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>')
            ++end;
        return std::string(tag.substr(v, end - v));
    }
    return "";
}

// Decodes one entity starting at s[i] == '&'; advances i.
std::string decodeEntity(std::string_view s, size_t& i) {
    size_t semi = s.find(';', i);
    // With no semicolon within ten bytes the '&' is ordinary text. Only that one byte is consumed,
    // so what follows is still scanned normally.
    if (semi == std::string::npos || semi - i > 10) {
        ++i;
        return "&";
    }
    std::string name(s.substr(i + 1, semi - i - 1));
    i = semi + 1;
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "amp") return "&";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name == "nbsp") return "\xC2\xA0";
    if (!name.empty() && name[0] == '#') {
        long v = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                     ? std::strtol(name.c_str() + 2, nullptr, 16)
                     : std::strtol(name.c_str() + 1, nullptr, 10);
        // Numbers outside the Unicode range fall through and stay as written, like unknown names.
        // For example "&#233;" gives the two bytes C3 A9, while "&#0;" stays "&#0;".
        if (v > 0 && v < 0x110000) return utf32ToUtf8(std::u32string(1, static_cast<char32_t>(v)));
    }
    return "&" + name + ";";
}

// Accepts exactly '#' and six hex digits. The colour goes into the span without escaping, so this
// check is what keeps quotes and brackets out of the markup.
bool validColor(const std::string& c) {
    if (c.size() != 7 || c[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(c[i]))) return false;
    return true;
}

// Walks the HTML and produces either plain text or pango markup.
std::string convertHtml(std::string_view html, bool markup) {
    std::string out;
    std::vector<std::string> open;  // pango closing tags for <font>
    // A closing </p> only notes that a line break is due, and the next text writes it. So
    // "<p>a</p><p>b</p>" gives "a\nb" with no break at the end.
    bool pendingParagraph = false;
    // A field has one alignment, its first paragraph's. A later paragraph
    // aligned right (a signature under a letter) starts with a tab that the
    // layout sets at the right edge.
    bool seenParagraph = false, firstRight = false, pendingRight = false;
    size_t i = 0;
    auto emitText = [&](const std::string& t) {
        // The break must come before the tab, since the tab belongs to the new line: a left
        // paragraph "a" followed by a right one "b" gives "a\n\tb" in markup.
        if (pendingParagraph) {
            out += '\n';
            pendingParagraph = false;
        }
        if (pendingRight && !t.empty()) {
            out += '\t';
            pendingRight = false;
        }
        out += markup ? escapeMarkup(t) : t;
    };
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            // A '<' that is never closed is not a tag, so the rest of the input is kept as text.
            if (end == std::string::npos) {
                emitText(std::string(html.substr(i)));
                break;
            }
            std::string_view tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            bool closing = !tag.empty() && tag[0] == '/';
            std::string_view body = closing ? tag.substr(1) : tag;
            // The name also ends at '/', so "<br/>" and "<br />" are both read as "br".
            size_t sp = body.find_first_of(" \t\n/");
            std::string tname = toLower(body.substr(0, sp));
            if (tname == "br") {
                emitText("\n");
            } else if (tname == "p") {
                if (closing) {
                    // Nothing written yet means no line to end, so an empty first paragraph adds
                    // no break.
                    pendingParagraph = !out.empty();
                } else {
                    bool right = toLower(attribute(tag, "align")) == "right";
                    if (!seenParagraph) firstRight = right;
                    // Tabs are for markup only; plain text must not gain characters. If the first
                    // paragraph is itself right-aligned the whole field is, and no tab is needed.
                    pendingRight = markup && seenParagraph && right && !firstRight;
                    seenParagraph = true;
                }
            } else if (tname == "b" || tname == "i" || tname == "u") {
                // Written straight to the output rather than through emitText, so a tag does not
                // use up a pending break or tab.
                if (markup) out += closing ? "</" + tname + ">" : "<" + tname + ">";
            } else if (tname == "font") {
                if (!markup) continue;
                if (closing) {
                    // A </font> without an open one is ignored, as a stray </span> would make the
                    // markup invalid.
                    if (!open.empty()) {
                        out += open.back();
                        open.pop_back();
                    }
                    continue;
                }
                std::string span = "<span";
                std::string color = attribute(tag, "color");
                if (validColor(color)) span += " foreground=\"" + color + "\"";
                std::string size = attribute(tag, "size");
                int px = std::atoi(size.c_str());
                // Pango takes this size in 1024ths, so 12 becomes 12288. A missing or non-numeric
                // size reads as 0 and leaves the attribute out.
                if (px > 0 && px < 500) span += " size=\"" + std::to_string(px * 1024) + "\"";
                std::string face = attribute(tag, "face");
                if (!face.empty()) span += " font_family=\"" + escapeMarkup(face) + "\"";
                out += span + ">";
                open.push_back("</span>");
            }
            // Any other tag is dropped and its text kept.
        } else if (c == '&') {
            emitText(decodeEntity(html, i));
        } else {
            size_t next = html.find_first_of("<&", i);
            if (next == std::string::npos) next = html.size();
            emitText(std::string(html.substr(i, next - i)));
            i = next;
        }
    }
    // Closes the spans of fonts left open at the end of the input, since Pango rejects unbalanced
    // markup.
    if (markup)
        while (!open.empty())
            out += open.back(), open.pop_back();
    return out;
}

}  // namespace

// ---- TextField ----------------------------------------------------------------

std::string TextField::text() const {
    return html_ ? convertHtml(source_, false) : source_;
}

void TextField::setText(std::string t) {
    // The same string on an HTML field still counts as a change, because it stops being read as
    // HTML. setHtmlText mirrors this.
    if (!html_ && t == source_) return;
    source_ = std::move(t);
    html_ = false;
    changed();
}

// Plain text is escaped so that setting the result back as HTML shows the same characters: "a<b"
// and a line break become "a&lt;b<br>".
std::string TextField::htmlText() const {
    if (html_) return source_;
    std::string out;
    for (char c : source_) {
        if (c == '\n')
            out += "<br>";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

void TextField::setHtmlText(std::string html) {
    if (html_ && html == source_) return;
    source_ = std::move(html);
    html_ = true;
    changed();
}

// In an HTML field the added text is escaped, so a '<' in it shows as a character and does not
// open a tag.
void TextField::appendText(const std::string& t) {
    if (html_)
        setHtmlText(source_ + escapeMarkup(t));
    else
        setText(source_ + t);
}

std::string TextField::pangoMarkup() const {
    return html_ ? convertHtml(source_, true) : escapeMarkup(source_);
}

// Scans paragraph tags until one names a known alignment; a <p> without one is passed over and the
// search goes on.
TextFormat::Align TextField::effectiveAlign() const {
    if (html_) {
        std::string l = toLower(source_);
        size_t p = 0;
        while ((p = l.find("<p", p)) != std::string::npos) {
            size_t end = l.find('>', p);
            if (end == std::string::npos) break;
            std::string_view tag(std::string_view(source_).substr(p + 1, end - p - 1));
            // Rejects longer names that begin with p, such as "<pre>": the tag must be just "p" or
            // have whitespace after it.
            if (tag.size() == 1 || std::isspace(static_cast<unsigned char>(tag[1]))) {
                std::string a = toLower(attribute(tag, "align"));
                if (a == "center") return TextFormat::Align::Center;
                if (a == "right") return TextFormat::Align::Right;
                if (a == "left") return TextFormat::Align::Left;
                if (a == "justify") return TextFormat::Align::Justify;
            }
            p = end;
        }
    }
    return format_.align;
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    if (f == format_) return;
    format_ = f;
    changed();
}

// Assigning the same format again changes nothing in this runtime.
void TextField::reapplyDefaultFormat() {}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    changed();
}
// In these setters the comma puts both the store and changed() under the one condition, so
// assigning the current value causes no new layout.
void TextField::setMultiline(bool v) {
    if (v != multiline_) multiline_ = v, changed();
}
void TextField::setWordWrap(bool v) {
    if (v != wordWrap_) wordWrap_ = v, changed();
}
void TextField::setBorder(bool v) {
    if (v != border_) border_ = v, changed();
}
void TextField::setBorderColor(uint32_t c) {
    if (c != borderColor_) borderColor_ = c, changed();
}
void TextField::setBackground(bool v) {
    if (v != background_) background_ = v, changed();
}
void TextField::setBackgroundColor(uint32_t c) {
    if (c != backgroundColor_) backgroundColor_ = c, changed();
}

void TextField::setBoxSize(double w, double h) {
    if (w == boxWidth_ && h == boxHeight_) return;
    // Negative sizes become 0. With autosize on, changed() then refits the box at once, so a
    // height set here is replaced, and so is the width unless word wrap is on.
    boxWidth_ = std::max(0.0, w);
    boxHeight_ = std::max(0.0, h);
    changed();
}

bool TextField::restrictAllows(std::string_view restrict, char32_t c) {
    if (restrict.empty()) return true;
    std::u32string r = utf8ToUtf32(restrict);
    // Every character starts out refused, unless the pattern begins with '^', which means all but
    // those listed. Later entries override earlier ones: "A-Z^Q" first admits Q through the range,
    // then refuses it.
    bool allowed = r[0] == U'^';
    bool include = true;
    for (size_t i = 0; i < r.size(); ++i) {
        char32_t a = r[i];
        // An unescaped '^' switches between admitting and refusing for the entries after it. In
        // "^0-9" the range refuses '5', while 'x' matches nothing and keeps the initial yes.
        if (a == U'^') {
            include = !include;
            continue;
        }
        if (a == U'\\' && i + 1 < r.size()) a = r[++i];
        char32_t b = a;
        // A range needs a character after the '-', so a trailing '-' stands for itself. The upper
        // end may be escaped as well, which takes one more step of the index.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            b = r[i + 2];
            if (b == U'\\' && i + 3 < r.size()) {
                b = r[i + 3];
                ++i;
            }
            i += 2;
        }
        if (c >= a && c <= b) allowed = include;
    }
    return allowed;
}

std::string TextField::insertTyped(std::string_view utf8) {
    // Starts from the tag-free text and stores through setText, so typing into an HTML field turns
    // it into a plain one. New characters go at the end.
    std::u32string cur = utf8ToUtf32(text());
    std::u32string added;
    for (char32_t c : utf8ToUtf32(utf8)) {
        if (c == U'\r') c = U'\n';
        // Control characters are dropped, except a line break in a multiline field, which must
        // still pass the restrict pattern below.
        if (c < 0x20 && !(c == U'\n' && multiline_)) continue;
        if (c == 0x7F) continue;
        if (!restrictAllows(restrict_, c)) continue;
        // The limit counts code points and is tested after the filters, so refused characters take
        // up no room. With a limit of 5 and "abc" present, typing "1234" adds "12".
        if (maxChars_ > 0 && static_cast<int>(cur.size() + added.size()) >= maxChars_) break;
        added.push_back(c);
    }
    if (added.empty()) return "";
    std::string a = utf32ToUtf8(added);
    // The text is stored before Change is dispatched, so listeners read the new value.
    setText(utf32ToUtf8(cur) + a);
    Event e;
    e.type = EventType::Change;
    dispatchEvent(e);
    return a;
}

// Removes a whole code point, not a byte, so the stored UTF-8 stays well formed. An empty field
// dispatches nothing. As with typing, an HTML field becomes plain.
void TextField::deleteLastChar() {
    std::u32string cur = utf8ToUtf32(text());
    if (cur.empty()) return;
    cur.pop_back();
    setText(utf32ToUtf8(cur));
    Event e;
    e.type = EventType::Change;
    dispatchEvent(e);
}

TextMetrics TextField::metrics() const {
    // Measured on first use and kept until changed() clears it, so any new property that affects
    // layout must go through changed().
    if (!metrics_) metrics_ = TextLayout::measure(*this);
    return *metrics_;
}

Rect TextField::contentBounds() const {
    return {0, 0, boxWidth_, boxHeight_};
}

void TextField::changed() {
    ++layoutRevision_;
    // Must come before applyAutoSize, which reads metrics() and would otherwise fit the box to the
    // old text.
    metrics_.reset();
    applyAutoSize();
    invalidate();
}

void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    TextMetrics m = metrics();
    // Word wrap needs a given width, so only the height follows the text then. Otherwise the box
    // is the text plus a gutter on both sides: a text width of 56 gives 60.
    double w = wordWrap_ ? boxWidth_ : m.textWidth + 2 * GUTTER;
    double h = m.textHeight + 2 * GUTTER;
    double oldW = boxWidth_;
    if (!wordWrap_) {
        // Moves the box so that its centre or right edge stays put. Going from 100 to 60 wide at
        // scale 1 shifts x by 20 for Center and 40 for Right; Left needs no move.
        if (autoSize_ == AutoSize::Center) setX(x() + (oldW - w) / 2 * scaleX());
        if (autoSize_ == AutoSize::Right) setX(x() + (oldW - w) * scaleX());
    }
    if (w != boxWidth_ || h != boxHeight_) {
        // Assigned directly because setBoxSize would call changed() and lead back into this
        // method.
        boxWidth_ = w;
        boxHeight_ = h;
        // The box only changed its size to the text: the metrics still hold
        // unless the width limits wrapping, which autosize leaves alone.
    }
}

}  // namespace platform
