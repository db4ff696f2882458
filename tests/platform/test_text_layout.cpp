/*
 * Checks how text fields are measured, wrapped, shrunk to fit and drawn, mostly on small fields
 * built by the fixture's field() helper. Asking a field for its metrics makes a layout that is
 * kept in its render cache and shared by fields laid out alike, until TextLayout::reset() stops
 * earlier layouts from being handed out. Where numbers are not enough, the field is put on the
 * runtime's stage, rendered into a Cairo image and its pixels are scanned. Errors sent to the
 * global hook gather in the fixture, and tests that expect none check that list at their end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/container.h"
#include "platform/display/dispatch.h"
#include "platform/display/text_field.h"
#include "platform/render/font_config.h"
#include "platform/render/render_text_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/text_layout.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog near the old fort gate";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is global and captures this, so TearDown has to clear it before the fixture is
        // destroyed.
        setErrorHook(
            [this](const std::string& ctx, const std::string& what) { errors.push_back(ctx + ": " + what); });
    }
    void TearDown() override { setErrorHook(nullptr); }

    // Wrapping, multiline and auto size keep their defaults here; a test that needs them sets them
    // on the returned field before measuring.
    static TextFieldPtr field(const std::string& text, double size = 12, double boxW = 100,
                              double boxH = 100) {
        auto t = std::make_shared<TextField>();
        TextFormat fmt;
        fmt.size = size;
        t->setDefaultTextFormat(fmt);
        t->setBoxSize(boxW, boxH);
        t->setText(text);
        return t;
    }

    // Renders the field alone, white on black, at a device scale; returns the
    // leftmost and rightmost lit columns of the text (-1 when none).
    std::pair<int, int> litColumns(const TextFieldPtr& t, double scale = 1) {
        // The scale sits on a temporary parent, so the field is drawn larger without a change to
        // its own size or format.
        auto holder = std::make_shared<Container>();
        holder->setScale(scale);
        holder->addChild(t);
        rt.stage()->addChild(holder);
        // Rounding up keeps a partly covered last column: a box 150 wide at scale 1.37 covers
        // 205.5 pixels and gets 206.
        int w = static_cast<int>(std::ceil(t->boxWidth() * scale)),
            h = static_cast<int>(std::ceil(t->boxHeight() * scale));
        rt.stage()->setSize(w, h);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        Renderer::renderStage(*rt.stage(), s);
        // Cairo may still hold pending drawing, so the surface is flushed before its memory is
        // read directly.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // The stride is the length of a row in bytes and may exceed w * 4, so rows are addressed
        // through it.
        int stride = cairo_image_surface_get_stride(s);
        int left = -1, right = -1;
        // The mask 0xFFFFFF drops the alpha byte, so an opaque black background counts as unlit.
        // Black text would therefore not be found either.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF) != 0) {
                    // Rows are scanned one after another, and a lower row may begin further left
                    // than the ones above, so the smallest column is kept instead of the first one
                    // met.
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        cairo_surface_destroy(s);
        // The stage belongs to the fixture and is used again by later calls, which must find it
        // without this field.
        rt.stage()->removeChild(holder.get());
        return {left, right};
    }

    Runtime rt;
    std::vector<std::string> errors;
};

TEST_F(TextLayoutTest, UsesTheBundledFonts) {
    ASSERT_NE(FontConfig::fontMap(), nullptr);
    EXPECT_FALSE(FontConfig::fontDirectory().empty());
}

TEST_F(TextLayoutTest, MetricsAreTheSameForFreshLayoutsAndAtEveryScale) {
    auto a = field(kSentence, 13, 150);
    a->setWordWrap(true);
    a->setMultiline(true);
    TextMetrics first = a->metrics();
    EXPECT_GT(first.numLines, 1);

    // Drawing at a device scale, a fractional one included, must leave no trace in the metrics
    // measured afterwards.
    for (double scale : {1.0, 2.0, 1.37})
        litColumns(a, scale);
    a->reapplyDefaultFormat();  // lays the text out again
    TextMetrics again = a->metrics();

    // Without this reset, b could receive the layout already made for a, and comparing the two
    // would prove nothing about a fresh one.
    TextLayout::reset();
    auto b = field(kSentence, 13, 150);
    b->setWordWrap(true);
    b->setMultiline(true);
    TextMetrics fresh = b->metrics();

    for (const TextMetrics& m : {again, fresh}) {
        // Compared without tolerance: the same text, format and box have to give identical
        // numbers, not just close ones.
        EXPECT_EQ(m.textWidth, first.textWidth);
        EXPECT_EQ(m.textHeight, first.textHeight);
        EXPECT_EQ(m.numLines, first.numLines);
    }
}

TEST_F(TextLayoutTest, SizesScaleExactlyWithoutHinting) {
    double w12 = field("Survivors 12", 12, 400)->textWidth();
    double w24 = field("Survivors 12", 24, 400)->textWidth();
    // Hinting can round glyph advances to whole pixels, and then double the size would not give
    // double the width. The tolerance is one percent of the smaller width.
    EXPECT_NEAR(w24, 2 * w12, 0.01 * w12);
}

TEST_F(TextLayoutTest, WordWrapBreaksWithinTheBox) {
    auto wrapped = field(kSentence, 12, 100);
    wrapped->setWordWrap(true);
    wrapped->setMultiline(true);
    EXPECT_GE(wrapped->numLines(), 3);
    // The gutter is taken off on both sides, so the lines have the box width less two gutters to
    // fill.
    EXPECT_LE(wrapped->textWidth(), 100 - 2 * TextField::GUTTER);

    auto single = field(kSentence, 12, 1000);
    EXPECT_EQ(single->numLines(), 1);
    EXPECT_GT(single->textWidth(), 100);
    // Height grows by whole lines: the unwrapped field gives the height of one line, and the
    // wrapped one has to be about numLines() times that.
    EXPECT_NEAR(wrapped->textHeight(), wrapped->numLines() * single->textHeight(), 1.0);

    // A word longer than the box is broken too.
    auto longWord = field("Fortificationsandbarricades", 12, 60);
    longWord->setWordWrap(true);
    longWord->setMultiline(true);
    EXPECT_GT(longWord->numLines(), 1);
    EXPECT_LE(longWord->textWidth(), 60 - 2 * TextField::GUTTER);
}

TEST_F(TextLayoutTest, LeadingAndLetterSpacingAddSpace) {
    auto plain = field("one\ntwo\nthree");
    plain->setMultiline(true);
    auto spaced = field("one\ntwo\nthree");
    spaced->setMultiline(true);
    TextFormat fmt = spaced->defaultTextFormat();
    fmt.leading = 5;
    spaced->setDefaultTextFormat(fmt);
    EXPECT_EQ(plain->numLines(), 3);
    // Leading counts between lines and not after the last one: three lines have two gaps, 2 * 5 =
    // 10.
    EXPECT_NEAR(spaced->textHeight() - plain->textHeight(), 10, 0.01);

    auto loose = field("abcde");
    fmt = loose->defaultTextFormat();
    fmt.letterSpacing = 2;
    loose->setDefaultTextFormat(fmt);
    // Five letters with 2 extra each give 10. The tolerance of 2.01 also accepts 8, where spacing
    // is added between the letters only.
    EXPECT_NEAR(loose->textWidth() - field("abcde")->textWidth(), 10, 2.01);
}

TEST_F(TextLayoutTest, AutoSizeFitsTheBoxAndKeepsItsAnchor) {
    struct Case {
        TextField::AutoSize mode;
        double anchor;  // 0: left edge kept, 0.5: centre, 1: right edge
    };
    for (Case c : {Case{TextField::AutoSize::Left, 0}, Case{TextField::AutoSize::Center, 0.5},
                   Case{TextField::AutoSize::Right, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto t = field("Day 12", 12, 200, 50);
        t->setPosition(100, 10);
        // The x coordinate that must not move: 100 for Left, 100 + 200 * 0.5 = 200 for Center and
        // 300 for Right.
        double before = 100 + 200 * c.anchor;
        // Turning auto size on shrinks the box from 200 to the text plus gutters at once, and x
        // has to shift so that the anchor stays in place.
        t->setAutoSize(c.mode);
        EXPECT_NEAR(t->boxWidth(), t->textWidth() + 2 * TextField::GUTTER, 1e-9);
        EXPECT_NEAR(t->boxHeight(), t->textHeight() + 2 * TextField::GUTTER, 1e-9);
        EXPECT_LT(t->boxWidth(), 60);
        EXPECT_NEAR(t->x() + t->boxWidth() * c.anchor, before, 1e-9);

        // The second half tests growth: a longer text set later must widen the box around the same
        // anchor, measured from the box as it is now.
        double w = t->boxWidth();
        double anchorBefore = t->x() + w * c.anchor;
        t->setText("Day 12 of the siege");
        EXPECT_GT(t->boxWidth(), w);
        EXPECT_NEAR(t->x() + t->boxWidth() * c.anchor, anchorBefore, 1e-9);
    }
}

TEST_F(TextLayoutTest, HtmlBoldColourBreaksAndAlignment) {
    auto plain = field("");
    plain->setHtmlText("Supplies");
    auto bold = field("");
    bold->setHtmlText("<b>Supplies</b>");
    EXPECT_GT(bold->textWidth(), plain->textWidth());

    auto broken = field("");
    broken->setMultiline(true);
    broken->setHtmlText("Food<br>Water<br>Ammo");
    EXPECT_EQ(broken->numLines(), 3);
    // Without multiline, <br> starts no new line. The three words run on in one line, which is
    // wider than the longest of the broken lines.
    auto singleLine = field("");
    singleLine->setHtmlText("Food<br>Water<br>Ammo");
    EXPECT_EQ(singleLine->numLines(), 1);
    EXPECT_GT(singleLine->textWidth(), broken->textWidth());

    auto large = field("", 12, 400);
    large->setHtmlText("Supplies <font size=\"24\">low</font>");
    // A line is as tall as its largest run, so one word at 24 gives the height of a field set
    // entirely at 24.
    EXPECT_NEAR(large->textHeight(), field("Supplies", 24, 400)->textHeight(), 0.01);

    // Inline colour is drawn over the default colour.
    auto coloured = field("");
    coloured->setHtmlText("<font color=\"#FF0000\">Danger</font>");
    auto holder = std::make_shared<Container>();
    holder->addChild(coloured);
    rt.stage()->addChild(holder);
    rt.stage()->setSize(100, 100);
    rt.stage()->setBackgroundColor(0xFFFFFF);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    Renderer::renderStage(*rt.stage(), s);
    cairo_surface_flush(s);
    int reddish = 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t p =
                *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
            // Red is in bits 16 to 23 and green in bits 8 to 15. The white background fails on
            // green and black text would fail on red, so the pixels counted are those drawn in the
            // inline colour.
            if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 120) ++reddish;
        }
    cairo_surface_destroy(s);
    // litColumns below uses the same stage and takes every pixel that is not black as text, so the
    // field has to go and the background has to be black again.
    rt.stage()->removeChildren();
    rt.stage()->setBackgroundColor(0);
    EXPECT_GT(reddish, 10);

    // Alignment from the paragraph, within the box.
    auto centred = field("");
    // The text is made white because the scan for lit pixels works against black.
    centred->setDefaultTextFormat([&] {
        TextFormat f = centred->defaultTextFormat();
        f.color = 0xFFFFFF;
        return f;
    }());
    centred->setHtmlText("<p align=\"center\">Hi</p>");
    auto [left, right] = litColumns(centred);
    ASSERT_GE(left, 0);
    // The middle of the lit columns should be the middle of the 100 wide box. The tolerance of 3
    // leaves room for the blank space beside the glyphs.
    EXPECT_NEAR((left + right) / 2.0, 50, 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextLayoutTest, EmptyTextMeasuresNothingOnOneLine) {
    auto t = field("");
    EXPECT_EQ(t->textWidth(), 0);
    EXPECT_EQ(t->textHeight(), 0);
    // Empty text still counts as one line although its height is 0, so an auto-sized box shrinks
    // to its two gutters.
    EXPECT_EQ(t->numLines(), 1);
    t->setAutoSize(TextField::AutoSize::Left);
    EXPECT_EQ(t->boxHeight(), 2 * TextField::GUTTER);
}

TEST_F(TextLayoutTest, AccentedTextAndUnknownFontsLayOut) {
    auto accented = field("Café crème à l'été – Ørsted ÿ");
    EXPECT_EQ(accented->numLines(), 1);
    EXPECT_GT(accented->textWidth(), 100);
    auto ascii = field("Cafe creme a l'ete - Orsted y");
    // The plain spelling has as many characters as the accented one. Bytes measured one by one, or
    // missing glyphs, could push the widths further apart than 15 percent.
    EXPECT_NEAR(accented->textWidth(), ascii->textWidth(), 0.15 * ascii->textWidth());

    // A family outside the set falls back to our own face.
    auto other = field("Survivors");
    TextFormat fmt = other->defaultTextFormat();
    fmt.font = "No Such Font";
    other->setDefaultTextFormat(fmt);
    EXPECT_EQ(other->textWidth(), field("Survivors")->textWidth());
    EXPECT_TRUE(errors.empty());
}

}  // namespace

// Text too big for its box is made smaller until it fits: a wrapped text
// breaks only between words and shows every line, a single line fits the
// width. What cannot fit at the smallest size is reported.
TEST_F(TextLayoutTest, TextShrinksToFitItsBoxAndReportsWhatStillDoesNot) {
    // shrinks expects a scale below 1, and fits expects the final text to fit. The last case has
    // shrinking without fitting: the text gets smaller and is still too tall.
    struct Case {
        const char* name;
        std::string text;
        double boxW, boxH;
        bool wrap;
        bool shrinks, fits;
    } cases[] = {
        {"fits as it is", "Food", 100, 30, false, false, true},
        {"one line too wide", "Scavengers Return", 100, 30, false, true, true},
        {"a bonus in a narrow box", "+1.0", 24, 20, false, true, true},
        {"wrapped, a line too many", "Try to convince the people hiding here to join our fort.", 150, 36,
         true, true, true},
        {"a word too long for the width", "Fortifications", 70, 40, true, true, true},
        {"far too long", kSentence, 60, 20, true, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = field(c.text, 12, c.boxW, c.boxH);
        f->setWordWrap(c.wrap);
        f->setMultiline(c.wrap);
        // Wrapping is set before this call because it decides what fitting means: height and whole
        // words for a wrapped field, width for a single line.
        auto fit = TextLayout::fit(*f);
        EXPECT_EQ(fit.scale < 1, c.shrinks) << fit.scale;
        EXPECT_EQ(fit.fits(), c.fits);
        if (c.fits) {
            // After shrinking, textWidth() gives the width of the smaller text, so it can be held
            // against the box with half a pixel of slack.
            EXPECT_LE(f->textWidth(), c.boxW - 2 * TextField::GUTTER + 0.5);
            EXPECT_FALSE(fit.brokenWord);
        } else {
            EXPECT_FALSE(fit.fitsHeight);
        }
        // The smallest scale is 0.6, so size 12 goes no lower than 7.2. For single lines the next
        // larger step is tried as well: at scale 0.8 the text is measured at 12 * 0.85 = 10.2, in
        // a box of 400 so that this field does not shrink itself, and it must be too wide.
        EXPECT_GE(fit.scale, 0.6 - 1e-9);
        // One step larger would not have fitted (the steps passed over unmeasured included).
        if (fit.scale < 1 && !c.wrap)
            EXPECT_GT(field(c.text, 12 * (fit.scale + 0.05), 400)->textWidth(),
                      c.boxW - 2 * TextField::GUTTER + 0.5 - 0.01);
    }
    // A box that follows its text never shrinks it.
    auto grows = field("Scavengers Return", 12, 40, 20);
    // As a fixed box, 40 by 20 would be too small for this text. With auto size the box takes the
    // text's size, so the scale stays exactly 1.
    grows->setAutoSize(TextField::AutoSize::Left);
    EXPECT_EQ(TextLayout::fit(*grows).scale, 1);
    EXPECT_TRUE(TextLayout::fit(*grows).fits());
}

// Fields laid out alike share one layout; a field that differs in anything
// its layout is made from gets its own, measured as it would be alone.
TEST_F(TextLayoutTest, FieldsLaidOutAlikeShareALayoutAndNoOtherDoes) {
    auto base = [] { return field("Scavengers 39", 12, 90, 24); };
    // A change of the field's default format.
    auto format = [](std::function<void(TextFormat&)> change) {
        // Reads the current format, changes one part and writes it back, so a case differs from
        // base in that property alone. The returned function holds its own copy of change.
        return [change](TextField& f) {
            auto fmt = f.defaultTextFormat();
            change(fmt);
            f.setDefaultTextFormat(fmt);
        };
    };
    struct Case {
        const char* name;
        std::function<void(TextField&)> change;
        bool shares;
    } cases[] = {
        {"the same", [](TextField&) {}, true},
        {"another text", [](TextField& f) { f.setText("Scavengers 38"); }, false},
        {"html", [](TextField& f) { f.setHtmlText("Scavengers <b>39</b>"); }, false},
        {"a narrower box", [](TextField& f) { f.setBoxSize(60, 24); }, false},
        {"a lower box", [](TextField& f) { f.setBoxSize(90, 10); }, false},
        {"wrapped", [](TextField& f) { f.setWordWrap(true); }, false},
        {"multiline", [](TextField& f) { f.setMultiline(true); }, false},
        {"following its text", [](TextField& f) { f.setAutoSize(TextField::AutoSize::Left); }, false},
        {"bold", format([](TextFormat& fmt) { fmt.bold = true; }), false},
        {"larger", format([](TextFormat& fmt) { fmt.size = 14; }), false},
        {"spaced", format([](TextFormat& fmt) { fmt.letterSpacing = 1; }), false},
        {"centred", format([](TextFormat& fmt) { fmt.align = TextFormat::Align::Center; }), false},
        {"another font", format([](TextFormat& fmt) { fmt.font = "DejaVu Serif"; }), false},
    };
    // Layouts are compared by address. The pointer is borrowed from the field's cache, so the
    // field has to stay alive and to have been measured first.
    auto layoutOf = [](const TextField& f) { return textRenderCache(f).layout.get(); };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected values come from a field measured with no other layout to share, which
        // makes them independent of what is tested below.
        TextLayout::reset();
        auto alone = base();
        c.change(*alone);
        const TextMetrics expected = alone->metrics();
        const FitInfo expectedFit = TextLayout::fit(*alone);

        // A second reset keeps first from picking up the layout that alone left behind.
        TextLayout::reset();
        auto first = base();
        // The result is not needed; the call makes the layout that second may then share.
        first->metrics();
        auto second = base();
        c.change(*second);
        const TextMetrics m = second->metrics();
        // first is still alive here, so its layout's address cannot have been reused, and equal
        // pointers do mean sharing.
        EXPECT_EQ(layoutOf(*second) == layoutOf(*first), c.shares);
        // A property left out of the sharing decision would show here too, as second would report
        // the numbers of first, such as the regular width for bold text.
        EXPECT_EQ(m.textWidth, expected.textWidth);
        EXPECT_EQ(m.textHeight, expected.textHeight);
        EXPECT_EQ(m.numLines, expected.numLines);
        EXPECT_EQ(TextLayout::fit(*second).scale, expectedFit.scale);
    }
    // Fonts made again: nothing laid out before is handed out.
    auto before = base();
    before->metrics();
    TextLayout::reset();
    auto after = base();
    after->metrics();
    EXPECT_NE(layoutOf(*after), layoutOf(*before));
}
