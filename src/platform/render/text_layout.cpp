#include "platform/render/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/display/dispatch.h"
#include "platform/render/font_config.h"
#include "platform/render/render_text_cache.h"

namespace platform {

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

struct LayoutState {
    PangoContext* context = nullptr;
    uint64_t generation = 1;
    ~LayoutState() { clear(); }
    void clear() {
        if (context) g_object_unref(context);
        context = nullptr;
    }
};

LayoutState& state() {
    static LayoutState s;
    return s;
}

// One context for every layout. Layout happens in design units only: one
// font-size unit is one pixel (72 dpi, so that markup sizes in points agree),
// with no metric hinting and unrounded glyph positions, so that the result is
// the same whatever scale it is later drawn at.
PangoContext* context() {
    LayoutState& s = state();
    if (s.context) return s.context;
    s.context = pango_font_map_create_context(FontConfig::fontMap());
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(s.context, opts);
    cairo_font_options_destroy(opts);
    pango_cairo_context_set_resolution(s.context, 72);
    pango_context_set_round_glyph_positions(s.context, FALSE);
    // The locale must not change font choice or line breaking.
    pango_context_set_language(s.context, pango_language_from_string("en-us"));
    return s.context;
}

// A single-line field shows its line breaks as spaces.
void flattenLines(std::string& s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
}

int layoutWidthFor(const TextField& f) {
    if (!f.wordWrap()) return -1;
    double inner = f.boxWidth() - 2 * TextField::GUTTER;
    return std::max(1, static_cast<int>(std::lround(inner * PANGO_SCALE)));
}

void setFont(PangoLayout* layout, const TextFormat& fmt) {
    PangoFontDescription* desc = pango_font_description_new();
    // Our own face is the fallback for any family the set does not hold.
    std::string family = fmt.font.empty() ? kFallbackFamily : fmt.font + "," + kFallbackFamily;
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1.0, fmt.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, fmt.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, fmt.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
}

void setContent(PangoLayout* layout, const TextField& f) {
    std::string markup = f.pangoMarkup();
    if (!f.multiline()) flattenLines(markup);
    PangoAttrList* attrs = nullptr;
    char* text = nullptr;
    GError* err = nullptr;
    if (pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, &attrs, &text, nullptr,
                           &err)) {
        pango_layout_set_text(layout, text, -1);
        g_free(text);
    } else {
        // Our own markup should always parse; show the plain text rather than nothing.
        reportError("text layout", err ? err->message : "markup did not parse");
        if (err) g_error_free(err);
        std::string plain = f.text();
        if (!f.multiline()) flattenLines(plain);
        pango_layout_set_text(layout, plain.c_str(), static_cast<int>(plain.size()));
        attrs = pango_attr_list_new();
    }
    // The default format sits under the field's inline markup.
    const TextFormat& fmt = f.defaultTextFormat();
    if (fmt.underline) pango_attr_list_insert_before(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (fmt.letterSpacing != 0)
        pango_attr_list_insert_before(
            attrs,
            pango_attr_letter_spacing_new(static_cast<int>(std::lround(fmt.letterSpacing * PANGO_SCALE))));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
}

void setParagraph(PangoLayout* layout, const TextField& f, int width) {
    pango_layout_set_width(layout, width);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_spacing(layout,
                             static_cast<int>(std::lround(f.defaultTextFormat().leading * PANGO_SCALE)));
    PangoAlignment align = PANGO_ALIGN_LEFT;
    switch (f.effectiveAlign()) {
        case TextFormat::Align::Left:
            align = PANGO_ALIGN_LEFT;
            break;
        case TextFormat::Align::Center:
            align = PANGO_ALIGN_CENTER;
            break;
        case TextFormat::Align::Right:
            align = PANGO_ALIGN_RIGHT;
            break;
        case TextFormat::Align::Justify:
            pango_layout_set_justify(layout, TRUE);
            break;
    }
    pango_layout_set_alignment(layout, align);
    // A paragraph aligned right in a field aligned otherwise starts with a tab
    // (see TextField): its tab stop is the field's right edge.
    if (width > 0 && f.isHtml() && std::strchr(pango_layout_get_text(layout), '\t')) {
        PangoTabArray* tabs = pango_tab_array_new(1, FALSE);
        pango_tab_array_set_tab(tabs, 0, PANGO_TAB_RIGHT, width);
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    }
}

// Shrinking stops at this share of the field's own size; text that still
// does not fit is then broken inside words and cut, as the fit check reports.
constexpr double kMinFitScale = 0.6;
constexpr double kFitStep = 0.05;
// Half a pixel for rounding.
constexpr double kFitSlack = 0.5;

// Whether the field's box, rather than its text, decides its size (an
// autosized box follows its text).
bool fitsItsBox(const TextField& f) {
    return f.autoSize() == TextField::AutoSize::None;
}

FitInfo measureFit(PangoLayout* layout, const TextField& f, double scale) {
    FitInfo fit;
    fit.scale = scale;
    fit.innerWidth = f.boxWidth() - 2 * TextField::GUTTER;
    fit.innerHeight = f.boxHeight() - 2 * TextField::GUTTER;
    if (pango_layout_get_character_count(layout) == 0) return fit;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    fit.textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    fit.textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    fit.numLines = pango_layout_get_line_count(layout);
    // A word broken across lines: a line that starts right after a letter or
    // digit of the line before.
    const char* text = pango_layout_get_text(layout);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    while (pango_layout_iter_next_line(it)) {
        int start = pango_layout_iter_get_line_readonly(it)->start_index;
        if (start <= 0) continue;
        gunichar before = g_utf8_get_char(g_utf8_find_prev_char(text, text + start));
        gunichar after = g_utf8_get_char(text + start);
        if (g_unichar_isalnum(before) && g_unichar_isalnum(after)) fit.brokenWord = true;
    }
    pango_layout_iter_free(it);
    // The lines' leading below the last line is blank, so a line may use the
    // bottom gutter.
    fit.fitsWidth = fit.textWidth <= fit.innerWidth + kFitSlack;
    fit.fitsHeight = fit.numLines <= 1 || fit.textHeight <= fit.innerHeight + TextField::GUTTER + kFitSlack;
    return fit;
}

void setFitScale(PangoLayout* layout, double scale, bool breakWords) {
    PangoAttrList* attrs = pango_attr_list_copy(pango_layout_get_attributes(layout));
    if (!attrs) attrs = pango_attr_list_new();
    // Inserted before the others, so the text's own sizes are scaled too.
    pango_attr_list_insert_before(attrs, pango_attr_scale_new(scale));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_wrap(layout, breakWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
}

// Everything a field's layout and fit are made from.
std::string layoutKey(const TextField& f, int width) {
    const TextFormat& fmt = f.defaultTextFormat();
    struct Numbers {
        double size, leading, letterSpacing, boxWidth, boxHeight;
        int width;
        int8_t align, bold, italic, underline, html, multiline, wordWrap, fitsBox;
    } numbers{};
    numbers = {fmt.size,
               fmt.leading,
               fmt.letterSpacing,
               f.boxWidth(),
               f.boxHeight(),
               width,
               static_cast<int8_t>(f.effectiveAlign()),
               fmt.bold,
               fmt.italic,
               fmt.underline,
               f.isHtml(),
               f.multiline(),
               f.wordWrap(),
               fitsItsBox(f)};
    std::string key(reinterpret_cast<const char*>(&numbers), sizeof numbers);
    key += fmt.font;
    key += '\0';
    key += f.pangoMarkup();
    return key;
}

// Layouts made lately, shared by the fields that lay out the same text in
// the same way: a square's look is made afresh with new fields each time,
// most of them holding texts laid out before (a countdown's days).
struct SharedLayouts {
    static constexpr size_t kKept = 64;
    struct Entry {
        std::unique_ptr<PangoLayout, GObjectUnref> layout;
        FitInfo fit;
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> used;  // the one used last first
    uint64_t generation = 0;

    static SharedLayouts& get() {
        static SharedLayouts shared;
        return shared;
    }
    const Entry* find(const std::string& key, uint64_t gen) {
        if (gen != generation) {
            entries.clear();
            used.clear();
            generation = gen;
            return nullptr;
        }
        auto it = entries.find(key);
        if (it == entries.end()) return nullptr;
        used.splice(used.begin(), used, it->second.use);
        return &it->second;
    }
    void add(const std::string& key, PangoLayout* layout, const FitInfo& fit) {
        if (entries.count(key)) return;
        used.push_front(key);
        g_object_ref(layout);
        entries.emplace(key, Entry{std::unique_ptr<PangoLayout, GObjectUnref>(layout), fit, used.begin()});
        if (entries.size() > kKept) {
            entries.erase(used.back());
            used.pop_back();
        }
    }
};

// The field's layout, made again only when the field or the fonts changed.
// Text too big for a box that does not follow it is made smaller, in steps,
// until it fits: wrapped text breaks only between words and every line
// shows; one line fits the width.
PangoLayout* layoutFor(const TextField& f) {
    TextRenderCache& c = textRenderCache(f);
    int width = layoutWidthFor(f);
    uint64_t gen = state().generation;
    if (c.layout && c.layoutRevision == f.layoutRevision() && c.layoutGeneration == gen &&
        c.layoutWidth == width)
        return c.layout.get();
    c.layoutRevision = f.layoutRevision();
    c.layoutGeneration = gen;
    c.layoutWidth = width;
    // Laid out once, a layout is only read: fields alike share one.
    const std::string key = layoutKey(f, width);
    auto& shared = SharedLayouts::get();
    if (auto* entry = shared.find(key, gen)) {
        g_object_ref(entry->layout.get());
        c.layout.reset(entry->layout.get());
        c.fit = entry->fit;
        return c.layout.get();
    }
    c.layout.reset(pango_layout_new(context()));
    PangoLayout* layout = c.layout.get();
    setFont(layout, f.defaultTextFormat());
    setContent(layout, f);
    setParagraph(layout, f, width);
    if (fitsItsBox(f)) pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    PangoAttrList* own = pango_attr_list_copy(pango_layout_get_attributes(layout));
    double scale = 1;
    c.fit = measureFit(layout, f, scale);
    if (fitsItsBox(f)) {
        auto fits = [](const FitInfo& fit) { return fit.fitsWidth && fit.fitsHeight && !fit.brokenWord; };
        auto more = [&] { return scale - kFitStep >= kMinFitScale - 1e-9; };
        // One line (with no negative spacing) narrows no faster than its
        // scale: the steps at which it is surely still too wide are passed
        // over unmeasured.
        const bool oneLine = !f.wordWrap() && c.fit.numLines <= 1 && f.defaultTextFormat().letterSpacing >= 0;
        const double widthAtOne = c.fit.textWidth, room = c.fit.innerWidth + kFitSlack + 0.05;
        while (!fits(c.fit) && more()) {
            scale -= kFitStep;
            while (oneLine && more() && scale * widthAtOne > room)
                scale -= kFitStep;
            pango_layout_set_attributes(layout, own);
            setFitScale(layout, scale, false);
            c.fit = measureFit(layout, f, scale);
        }
        if (!fits(c.fit) && f.wordWrap()) {
            // Still too big: break inside words rather than run past the box.
            pango_layout_set_attributes(layout, own);
            setFitScale(layout, scale, true);
            c.fit = measureFit(layout, f, scale);
        }
    }
    if (own) pango_attr_list_unref(own);
    shared.add(key, layout, c.fit);
    return layout;
}

void setRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace

uint64_t textLayoutGeneration() {
    return state().generation;
}

TextMetrics TextLayout::measure(const TextField& field) {
    PangoLayout* layout = layoutFor(field);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics m;
    m.numLines = pango_layout_get_line_count(layout);
    // An empty field measures nothing, though it still has its one line.
    if (pango_layout_get_character_count(layout) == 0) return m;
    m.textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    m.textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    return m;
}

namespace {
TextLayout::DrawObserver& drawObserver() {
    static TextLayout::DrawObserver observer;
    return observer;
}
}  // namespace

void TextLayout::setDrawObserver(DrawObserver observer) {
    drawObserver() = std::move(observer);
}

void TextLayout::draw(cairo_t* cr, const TextField& field) {
    if (auto& observe = drawObserver()) observe(field);
    double w = field.boxWidth(), h = field.boxHeight();
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    if (field.background()) {
        setRgb(cr, field.backgroundColor());
        cairo_paint(cr);
    }
    PangoLayout* layout = layoutFor(field);
    if (pango_layout_get_character_count(layout) > 0) {
        double dx = 0;
        if (!field.wordWrap()) {
            // Unwrapped text is aligned within the box; text wider than the
            // box shows its start, as a field scrolled to the left does.
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            double spare = w - 2 * TextField::GUTTER - static_cast<double>(logical.width) / PANGO_SCALE;
            TextFormat::Align a = field.effectiveAlign();
            if (spare > 0 && a == TextFormat::Align::Center) dx = spare / 2;
            if (spare > 0 && a == TextFormat::Align::Right) dx = spare;
            dx -= static_cast<double>(logical.x) / PANGO_SCALE;
        }
        cairo_move_to(cr, TextField::GUTTER + dx, TextField::GUTTER);
        setRgb(cr, field.defaultTextFormat().color);
        pango_cairo_show_layout(cr, layout);
    }
    if (field.border()) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
        cairo_set_line_width(cr, 1);
        setRgb(cr, field.borderColor());
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

FitInfo TextLayout::fit(const TextField& field) {
    // Measured against the box as it is now: autosize moves it after layout.
    PangoLayout* layout = layoutFor(field);
    return measureFit(layout, field, textRenderCache(field).fit.scale);
}

void TextLayout::reset() {
    LayoutState& s = state();
    s.clear();
    ++s.generation;
    FontConfig::reset();
}

}  // namespace platform
