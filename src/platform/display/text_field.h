#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/display_object.h"

namespace platform {

struct TextFormat {
    enum class Align { Left, Center, Right, Justify };
    std::string font = "DejaVu Sans";
    double size = 12;           // pixels (design units)
    uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Align align = Align::Left;
    double leading = 0;  // extra space between lines
    double letterSpacing = 0;
    bool operator==(const TextFormat&) const = default;
};

struct TextMetrics {
    double textWidth = 0;
    double textHeight = 0;
    int numLines = 0;
};

// A text box: plain or simple HTML text, static or input. Its box is given in
// design units; autoSize grows it to the text. Metrics come from one fixed
// layout in design units, so they do not depend on the window size.
class TextField : public DisplayObject {
public:
    enum class AutoSize { None, Left, Center, Right };
    enum class Type { Dynamic, Input };

    // The gap between the box and the text on every side.
    static constexpr double GUTTER = 2;

    DisplayKind kind() const override { return DisplayKind::TextField; }
    bool isInteractive() const override { return true; }

    // Plain text; line breaks are "\n". For an HTML field this is the text
    // without its tags.
    std::string text() const;
    void setText(std::string t);
    // Simple HTML: <b>, <i>, <u>, <font color="#rrggbb" size="n" face="f">,
    // <br>, <p align="left|center|right">, and the entities &lt; &gt; &amp;
    // &quot; &apos; &#n;. Unknown tags are dropped, their text kept.
    std::string htmlText() const;
    void setHtmlText(std::string html);
    bool isHtml() const { return html_; }
    void appendText(const std::string& t);

    const TextFormat& defaultTextFormat() const { return format_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Assigns the default format again from itself (re-lays out the text).
    void reapplyDefaultFormat();

    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t c);
    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t c);

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    int maxChars() const { return maxChars_; }  // 0: no limit
    void setMaxChars(int n) { maxChars_ = n; }
    const std::string& restrict() const { return restrict_; }  // "" allows everything
    void setRestrict(std::string r) { restrict_ = std::move(r); }
    // Typed input: keeps only allowed characters, up to maxChars. Returns the
    // text that was inserted. Dispatches Change when the text changed.
    std::string insertTyped(std::string_view utf8);
    void deleteLastChar();
    static bool restrictAllows(std::string_view restrict, char32_t c);

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxSize(double w, double h);

    TextMetrics metrics() const;
    double textWidth() const { return metrics().textWidth; }
    double textHeight() const { return metrics().textHeight; }
    int numLines() const { return metrics().numLines; }

    // Pango markup for the field's text; the default format applies around it.
    std::string pangoMarkup() const;
    // The alignment that the text asks for: the first <p align="..."> of an
    // HTML text, else the default format's.
    TextFormat::Align effectiveAlign() const;
    // Changes whenever anything that affects layout or drawing changes.
    uint64_t layoutRevision() const { return layoutRevision_; }

    Rect contentBounds() const override;

private:
    void changed();
    void applyAutoSize();

    std::string source_;  // plain text, or the HTML as set
    bool html_ = false;
    TextFormat format_;
    AutoSize autoSize_ = AutoSize::None;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true;
    bool border_ = false, background_ = false;
    uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;
    Type type_ = Type::Dynamic;
    int maxChars_ = 0;
    std::string restrict_;
    double boxWidth_ = 100, boxHeight_ = 100;
    uint64_t layoutRevision_ = 1;
    mutable std::optional<TextMetrics> metrics_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

// UTF-8 helpers shared by text code.
std::u32string utf8ToUtf32(std::string_view s);
std::string utf32ToUtf8(std::u32string_view s);
size_t utf8Length(std::string_view s);

}  // namespace platform
