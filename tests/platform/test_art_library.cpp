/*
 * Loads SVG art through the shared ArtLibrary and checks the display objects that come out: names,
 * kinds, frames, text, masks, pixels and pointer hits. One group of tests reads the sample file, a
 * second a fixture for further conventions, and the rest cover the library's own calls, the value
 * parsers and the errors for faulty files. The usual path is reset, then load or index a file,
 * then create a class by name, then walk the tree of children. The library keeps its classes
 * between calls, so the tests that use it reset it before they start and again at the end.
 */
#include <gtest/gtest.h>
#include <map>

#include <cairo.h>

#include <cmath>
#include <string>

#include "platform/art/art_library.h"
#include "platform/art/art_values.h"
#include "platform/art/svg_vector.h"
#include "platform/display/clip.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "testkit/harness.h"

using namespace platform;

namespace {

const std::string kSample = std::string(HALDRUNE_ASSET_DIR) + "/art/sample.svg";
const std::string kData = std::string(HALDRUNE_TEST_DATA) + "/art/";

// Unpremultiplied 0xAARRGGBB of one pixel.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
    // Cairo may hold back drawing, so it must be flushed before the memory is read directly. Rows
    // lie one stride apart, which can be more than four bytes times the width.
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    uint32_t a = p >> 24;
    // Avoids a division by zero below, and lets the tests compare a fully transparent pixel with
    // plain 0.
    if (a == 0) return 0;
    // Undoes the premultiplied alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64)
    // / 128 = 128. The limit of 255 keeps a channel from spilling into the next one.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

// Draws a vector source at a scale into a fresh surface.
cairo_surface_t* drawSource(const VectorSource& src, int w, int h, double scale = 1) {
    // A new image surface starts out transparent, so whatever has alpha was drawn by the source.
    // The context is released here, but the surface passes to the caller, who must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    src.draw(cr);
    cairo_destroy(cr);
    return s;
}

// The object must be a shape with a source. The check is an EXPECT because ASSERT works only in
// functions that return void. The reference does not keep the source alive, so the caller holds on
// to the tree.
const VectorSource& sourceOf(const DisplayObjectPtr& o) {
    auto s = as<Shape>(o);
    EXPECT_TRUE(s && s->source());
    return *s->source();
}

// Gives each test its own tree of the sample, from a library that holds this one file. A failed
// ASSERT in SetUp skips the test body, so the tests use root without checking it again.
class ArtSample : public ::testing::Test {
protected:
    void SetUp() override {
        ArtLibrary::reset();
        ArtLibrary::instance().loadFile(kSample);
        root = as<Clip>(ArtLibrary::instance().create("GfxSample"));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { ArtLibrary::reset(); }
    ClipPtr root;
};

// ---- the sample art ----------------------------------------------------------

TEST_F(ArtSample, ClassesAndTheirFile) {
    auto& lib = ArtLibrary::instance();
    EXPECT_EQ(lib.classNames(), (std::vector<std::string>{"GfxSample", "GfxSampleIcon"}));
    EXPECT_TRUE(lib.has("GfxSampleIcon"));
    EXPECT_FALSE(lib.has("GfxNothing"));
    // An unknown class is no error: create answers with null and throws nothing.
    EXPECT_EQ(lib.create("GfxNothing"), nullptr);
    EXPECT_EQ(lib.fileOf("GfxSample"), std::filesystem::path(kSample));
    EXPECT_EQ(root->artClass(), "GfxSample");
    EXPECT_EQ(root->kind(), DisplayKind::Clip);
}

TEST_F(ArtSample, EveryChildTheRuntimeUses) {
    // Each path walks down by instance name, one dot per level, and also reaches into a button's
    // looks. The class is empty for parts drawn in place and filled only for those made from a
    // class of their own, here the two icons.
    struct Want {
        const char* path;
        DisplayKind kind;
        const char* artClass;
    };
    const Want wants[] = {
        {"title", DisplayKind::TextField, ""},
        {"body", DisplayKind::TextField, ""},
        {"status", DisplayKind::TextField, ""},
        {"nameInput", DisplayKind::TextField, ""},
        {"nameLabel", DisplayKind::TextField, ""},
        {"anim", DisplayKind::Clip, ""},
        {"anim.dot", DisplayKind::Shape, ""},
        {"sampleButton", DisplayKind::Button, ""},
        {"sampleButton.caption", DisplayKind::TextField, ""},
        {"icon1", DisplayKind::Clip, "GfxSampleIcon"},
        {"icon2", DisplayKind::Clip, "GfxSampleIcon"},
        {"icon1.mark", DisplayKind::Shape, ""},
        {"topBar", DisplayKind::Container, ""},
        {"notice", DisplayKind::Container, ""},
        {"notice.noticeText", DisplayKind::TextField, ""},
    };
    for (auto& w : wants) {
        SCOPED_TRACE(w.path);
        auto o = root->byPath(w.path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind(), w.kind);
        EXPECT_EQ(o->artClass(), w.artClass);
    }
    // A hidden part is still created and can be found by its path, so the game can show it later.
    EXPECT_FALSE(root->byPath("notice")->visible());
    EXPECT_TRUE(root->byPath("title")->visible());
    auto bar = root->child<Container>("topBar");
    // Both flags are off, so neither the bar nor anything in it takes the pointer.
    EXPECT_FALSE(bar->mouseEnabled());
    EXPECT_FALSE(bar->mouseChildren());
}

TEST_F(ArtSample, InstancesAreIndependentButShareTheirDrawing) {
    auto other = as<Clip>(ArtLibrary::instance().create("GfxSample"));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, root);
    auto t1 = root->child<TextField>("title"), t2 = other->child<TextField>("title");
    ASSERT_TRUE(t1 && t2);
    EXPECT_NE(t1, t2);
    // Changes text, frame and visibility in one instance, three kinds of state that would show in
    // the other if any part of the tree were shared.
    t1->setText("Changed");
    root->child<Clip>("anim")->gotoAndStop("end");
    root->byPath("icon1.mark")->setVisible(false);
    EXPECT_EQ(t2->text(), "Sample Screen");
    EXPECT_EQ(other->child<Clip>("anim")->currentFrame(), 1);
    EXPECT_TRUE(other->byPath("icon1.mark")->visible());
    // The two uses of the icon inside one instance are separate objects too.
    EXPECT_NE(root->byPath("icon1.mark"), root->byPath("icon2.mark"));

    // Vector leaves are made once at load and shared.
    auto m1 = as<Shape>(root->byPath("icon1.mark")), m2 = as<Shape>(other->byPath("icon2.mark"));
    // Compares across two instances and two uses of the icon at once: the shapes differ, yet their
    // source is the same object. Code that altered a source would therefore change every icon.
    EXPECT_EQ(m1->source(), m2->source());
}

TEST_F(ArtSample, ClipTimelineLabelsAndStop) {
    auto anim = root->child<Clip>("anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->totalFrames(), 24);
    EXPECT_EQ(anim->frameOf("start"), 1);
    EXPECT_EQ(anim->frameOf("middle"), 12);
    EXPECT_EQ(anim->frameOf("end"), 24);
    EXPECT_TRUE(anim->isPlaying());
    // Frame 24 is reached after 23 steps, so the other 17 calls must leave the clip where it
    // rests.
    for (int i = 0; i < 40; ++i)
        anim->advanceFrame();
    EXPECT_EQ(anim->currentFrame(), 24);  // rests on its last frame, no loop
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentFrameLabel(), "end");
    EXPECT_NEAR(anim->x(), 540, 1e-9);
    EXPECT_NEAR(anim->y(), 104, 1e-9);
}

TEST_F(ArtSample, SpansShowOnTheirFramesAndKeysKeepIdentity) {
    auto anim = root->child<Clip>("anim");
    auto dot = anim->getChildByName("dot");
    ASSERT_NE(dot, nullptr);
    auto countShapes = [&] { return anim->numChildren(); };
    struct Case {
        int frame;
        int children;  // panel, dot, and the span's extra piece
        bool check;
        double dotX;
    };
    // The dot is keyed at 50 on frame 1, 230 on frame 12 and 410 on frame 24. Frame 6 lies 5 of 11
    // steps along, about 131.8, and frame 18 lies 6 of 12 steps along, 320. The last row jumps
    // back, which must remove the extra piece and restore the start.
    const Case cases[] = {
        {1, 2, false, 50},
        {6, 2, false, 50 + 180.0 * 5 / 11},  // tweened towards frame 12
        {11, 2, false, 50 + 180.0 * 10 / 11},
        {12, 3, false, 230},
        {18, 3, false, 230 + 180.0 * 6 / 12},
        {24, 3, true, 410},
        {1, 2, false, 50},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.frame);
        anim->gotoAndStop(c.frame);
        EXPECT_EQ(countShapes(), c.children);
        // Frames move the same object instead of making a new one, so a pointer taken once stays
        // good for the whole timeline.
        EXPECT_EQ(anim->getChildByName("dot"), dot);  // the same object on every frame
        EXPECT_EQ(anim->getChildByName("check") != nullptr, c.check);
        EXPECT_NEAR(dot->x(), c.dotX, 1e-9);
        EXPECT_NEAR(dot->y(), 84, 1e-9);
    }
    // Depth follows the document: the panel first, the dot above it.
    anim->gotoAndStop(24);
    // Index 0 is the panel, and the check that appears on the last frame comes on top of both.
    EXPECT_EQ(anim->getChildIndex(dot.get()), 1);
    EXPECT_EQ(anim->getChildAt(2)->name(), "check");
}

TEST_F(ArtSample, ButtonLooksEachWithACaption) {
    auto b = root->child<SimpleButton>("sampleButton");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->upState() && b->overState() && b->downState() && b->hitTestState());
    std::vector<DisplayObjectPtr> looks{b->upState(), b->overState(), b->downState()};
    for (auto& look : looks) {
        auto c = as<Container>(look);
        ASSERT_NE(c, nullptr);
        // Every look carries its own caption object, as the comparison further down confirms, so
        // code that changes the label has to do it in each look.
        auto caption = c->child<TextField>("caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), "Press me");
        EXPECT_EQ(caption->defaultTextFormat().align, TextFormat::Align::Center);
        EXPECT_TRUE(caption->defaultTextFormat().bold);
    }
    EXPECT_NE(as<Container>(looks[0])->getChildByName("caption"),
              as<Container>(looks[1])->getChildByName("caption"));
    // The hit area is a plain shape, not a look with a caption, so the text has no say in where
    // the button can be pressed.
    EXPECT_EQ(b->hitTestState()->kind(), DisplayKind::Shape);
    // The window test clicks the centre, 512, 420 in design units.
    Rect r = b->getBounds(root.get());
    EXPECT_NEAR(r.x + r.width / 2, 512, 0.5);
    EXPECT_NEAR(r.y + r.height / 2, 420, 0.5);
    EXPECT_NEAR(r.width, 200, 0.5);
}

TEST_F(ArtSample, PointerReachesTheButtonAtItsCentre) {
    testkit::Harness h;
    root->setName("sample");
    h.stage().addChild(root);
    auto b = root->child<SimpleButton>("sampleButton");
    EXPECT_EQ(h.stage().hitTarget({512, 420}), b);
    // The button is 200 wide around 512, so its left edge is at 412: x = 413 is just inside, and
    // 411 in the next check just outside.
    EXPECT_EQ(h.stage().hitTarget({413, 393}), b);
    EXPECT_NE(h.stage().hitTarget({411, 420}), b);
    // Moving the pointer through the stage, rather than setting a state by hand, also checks that
    // the event finds the button and switches the look.
    h.stage().pointerMove({512, 420});
    EXPECT_EQ(b->pointerState(), SimpleButton::State::Over);
    EXPECT_EQ(b->shownLook(), b->overState());
}

TEST_F(ArtSample, TextFieldProperties) {
    auto title = root->child<TextField>("title");
    const TextFormat& tf = title->defaultTextFormat();
    EXPECT_EQ(tf.font, "DejaVu Sans");
    EXPECT_EQ(tf.size, 32);
    EXPECT_TRUE(tf.bold);
    EXPECT_EQ(tf.color, 0xF5F1E8u);
    EXPECT_EQ(tf.align, TextFormat::Align::Left);
    EXPECT_EQ(title->x(), 32);
    EXPECT_EQ(title->y(), 20);
    EXPECT_EQ(title->boxWidth(), 600);
    EXPECT_EQ(title->boxHeight(), 48);
    EXPECT_FALSE(title->multiline());
    EXPECT_FALSE(title->selectable());
    EXPECT_EQ(title->type(), TextField::Type::Dynamic);

    auto body = root->child<TextField>("body");
    EXPECT_TRUE(body->multiline());
    EXPECT_TRUE(body->wordWrap());
    EXPECT_EQ(body->defaultTextFormat().leading, 2);
    EXPECT_EQ(body->defaultTextFormat().size, 16);
    // The preview's lines flow together; the field wraps by itself.
    EXPECT_EQ(body->text().rfind("The night is long and the walls are thin. Every survivor counts:", 0), 0u);
    EXPECT_EQ(body->text().find('\n'), std::string::npos);
    EXPECT_GT(body->numLines(), 1);

    auto status = root->child<TextField>("status");
    EXPECT_TRUE(status->isHtml());
    EXPECT_EQ(status->htmlText(), "Status: <b>ready</b> <font color=\"#8fd18f\">all quiet</font>");
    // The plain text is the markup with its tags removed; the field keeps both forms.
    EXPECT_EQ(status->text(), "Status: ready all quiet");

    auto input = root->child<TextField>("nameInput");
    EXPECT_EQ(input->type(), TextField::Type::Input);
    EXPECT_EQ(input->maxChars(), 25);
    EXPECT_EQ(input->restrict(), "A-Za-z0-9 .'-");
    EXPECT_TRUE(input->selectable());
    EXPECT_TRUE(input->border());
    EXPECT_EQ(input->borderColor(), 0x8AA1B4u);
    EXPECT_TRUE(input->background());
    EXPECT_EQ(input->backgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(input->text(), "Survivor");
    input->setText("");
    // The ë and the # are not in the allowed set and vanish first. Only then does the limit apply,
    // so dropped characters use up no room and the cut falls after 25 kept ones. The hyphen at the
    // end of the set stands for itself.
    input->insertTyped("Zoë O'Neil-2 #1 and a very long tail");
    EXPECT_EQ(input->text(), "Zo O'Neil-2 1 and a very ");  // restricted, then cut at 25
    EXPECT_EQ(utf8Length(input->text()), 25u);
}

TEST_F(ArtSample, GlowAndColourTransform) {
    auto icon1 = root->byPath("icon1");
    ASSERT_EQ(icon1->filters().size(), 1u);
    const GlowFilter& g = icon1->filters()[0];
    EXPECT_EQ(g.color, 0xFFD36Bu);
    EXPECT_DOUBLE_EQ(g.alpha, 0.8);
    EXPECT_EQ(g.blurX, 8);
    EXPECT_EQ(g.blurY, 8);
    EXPECT_EQ(g.strength, 2);
    EXPECT_TRUE(icon1->colorTransform().isIdentity());
    // Halves each colour channel and adds 100, so 0 becomes 100 and 255 about 227, while alpha is
    // left alone. Colours are drawn together towards a pale grey.
    ColorTransform grey{0.5, 0.5, 0.5, 1, 100, 100, 100, 0};
    EXPECT_EQ(root->byPath("icon2")->colorTransform(), grey);
    EXPECT_TRUE(root->byPath("icon2")->filters().empty());
    EXPECT_EQ(root->byPath("icon2")->x(), 652);
    EXPECT_EQ(root->byPath("icon2")->y(), 420);
}

// ---- conventions that the sample does not show -------------------------------------

class ArtFeatures : public ::testing::Test {
protected:
    // Works like the sample's setup, but with a fixture made for conventions that the sample
    // lacks.
    void SetUp() override {
        ArtLibrary::reset();
        ArtLibrary::instance().loadFile(kData + "features.svg");
        root = as<Clip>(ArtLibrary::instance().create("GfxFeatures"));
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { ArtLibrary::reset(); }
    ClipPtr root;
};

TEST_F(ArtFeatures, LeavesDrawWithInheritedPaintAndDefinitions) {
    auto tinted = root->child<Container>("tinted");
    ASSERT_EQ(tinted->numChildren(), 1);
    // The surface is a little larger than the drawing of 10 by 10, so one probe falls inside it
    // and the other on empty ground.
    cairo_surface_t* s = drawSource(sourceOf(tinted->getChildAt(0)), 12, 12);
    EXPECT_EQ(pixel(s, 5, 5), 0xFFFF0000u);  // fill from the group around it
    EXPECT_EQ(pixel(s, 11, 11), 0u);
    cairo_surface_destroy(s);

    // A gradient from the file's <defs> travels with the leaf.
    auto& graded = sourceOf(root->byPath("graded"));
    s = drawSource(graded, 32, 12);
    // Probes near both ends of the gradient: green must be strong at the left and blue at the
    // right. Blending makes exact values unsuitable, hence the threshold of 200.
    uint32_t left = pixel(s, 20, 5), right = pixel(s, 29, 5);
    EXPECT_GT((left >> 8) & 0xFF, 200u);
    EXPECT_GT(right & 0xFF, 200u);
    cairo_surface_destroy(s);
    // The cast requires that art from a file has an SvgVector as its source. Its document must
    // contain the gradient, because the leaf is drawn from that text alone.
    EXPECT_NE(static_cast<const SvgVector&>(graded).document().find("linearGradient"), std::string::npos);

    // A use of plain drawing is drawing: the tile, moved by its x.
    auto tile = root->getChildAt(2);
    // The tile has no name and is reached by its position, so a new element before it in the
    // fixture would shift this index.
    EXPECT_EQ(tile->name(), "");
    EXPECT_EQ(tile->contentBounds(), (Rect{40, 0, 10, 10}));
}

TEST_F(ArtFeatures, LeavesStayCrispAtAnyScale) {
    auto& src = sourceOf(as<Container>(root->byPath("tinted"))->getChildAt(0));
    // A 10-unit square at 4x covers exactly 40 device pixels.
    cairo_surface_t* s = drawSource(src, 48, 48, 4);
    // 10 units at 4x cover pixels 0 to 39. Full colour at 39 and nothing at 40 show that the edge
    // was drawn at the target size; a picture enlarged afterwards would blur across it.
    EXPECT_EQ(pixel(s, 39, 20), 0xFFFF0000u);
    EXPECT_EQ(pixel(s, 40, 20), 0u);
    cairo_surface_destroy(s);
    auto r = src.raster(4, 4);
    ASSERT_NE(r, nullptr);
    // The raster's surface begins at its own origin, not at 0,0, so device positions are shifted
    // by that origin before the lookup.
    EXPECT_EQ(pixel(r->surface, 39 - r->originX, 20 - r->originY), 0xFFFF0000u);
    EXPECT_EQ(pixel(r->surface, 40 - r->originX, 20 - r->originY), 0u);
}

TEST_F(ArtFeatures, HitTestFollowsTheDrawingNotItsBounds) {
    auto go = as<SimpleButton>(root->byPath("go"));
    ASSERT_NE(go, nullptr);
    auto look = as<Container>(go->upState());
    auto& disc = sourceOf(look->getChildAt(0));
    // The probes fit a circle of radius 20 around (20, 20): (20, 1) is 19 from the centre and
    // inside, (1, 1) is about 27 away, and (41, 20) is 21 away.
    EXPECT_TRUE(disc.hitTest({20, 20}));
    EXPECT_TRUE(disc.hitTest({20, 1}));
    EXPECT_FALSE(disc.hitTest({1, 1}));  // inside the bounds, outside the circle
    EXPECT_FALSE(disc.hitTest({41, 20}));
}

TEST_F(ArtFeatures, ClipPathBecomesTheGroupsMask) {
    auto portrait = root->child<Container>("portrait");
    ASSERT_NE(portrait->mask(), nullptr);
    // The mask is an ordinary child of its group, named after the group with "Mask" added, so it
    // also shows up when code goes through the children.
    EXPECT_EQ(portrait->mask()->parent(), portrait);
    EXPECT_EQ(portrait->mask()->name(), "portraitMask");
    EXPECT_EQ(portrait->mask()->contentBounds(), (Rect{10, 10, 80, 80}));
    // Only the clip's geometry counts: its fill="none" does not empty the mask.
    cairo_surface_t* s = drawSource(sourceOf(portrait->mask()), 100, 100);
    EXPECT_EQ(pixel(s, 50, 50) >> 24, 255u);
    // (12, 12) lies within the mask's bounds of 10 to 90 but outside its shape, so it has to stay
    // empty.
    EXPECT_EQ(pixel(s, 12, 12), 0u);
    cairo_surface_destroy(s);
    // The mask applies where the group is tested as a child.
    auto holder = std::make_shared<Container>();
    holder->addChild(portrait);
    EXPECT_TRUE(holder->hitTestPoint({50, 50}));
    EXPECT_FALSE(holder->hitTestPoint({12, 12}));
}

TEST_F(ArtFeatures, ButtonClassWithNestedClassInALook) {
    auto go = as<SimpleButton>(root->byPath("go"));
    EXPECT_EQ(go->artClass(), "GfxRoundButton");
    // transform first, then the use's x and y inside it.
    EXPECT_EQ(go->matrix(), (Matrix{2, 0, 0, 2, 200, 20}));
    // Looks that the art leaves out stay null and are not filled in from the up look, so code that
    // reads them has to check.
    EXPECT_EQ(go->downState(), nullptr);
    EXPECT_EQ(go->hitTestState(), nullptr);
    auto marker = as<Container>(go->overState())->getChildByName("marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->artClass(), "GfxMarker");
    EXPECT_FALSE(marker->mouseEnabled());  // from the class symbol
    // Made on its own, the class is itself a button and not a clip with a button inside.
    auto alone = ArtLibrary::instance().create("GfxRoundButton");
    EXPECT_EQ(alone->kind(), DisplayKind::Button);
    EXPECT_EQ(alone->artClass(), "GfxRoundButton");
}

TEST_F(ArtFeatures, InstanceTransformOpacityAndMouse) {
    auto card = root->child<Container>("card");
    EXPECT_NEAR(card->x(), 200, 1e-9);
    // The angle is worked out from the matrix, which takes trigonometry, so it is compared with a
    // tolerance.
    EXPECT_NEAR(card->rotation(), 90, 1e-9);
    EXPECT_DOUBLE_EQ(card->alpha(), 0.5);
    EXPECT_TRUE(card->mouseEnabled());
    // Unlike the sample's topBar, where both flags are off, the group here still takes the pointer
    // as a whole while its children do not.
    EXPECT_FALSE(card->mouseChildren());  // data-mouse="self"
    EXPECT_FALSE(root->byPath("hiddenField")->visible());
}

TEST_F(ArtFeatures, KeyedTweenAndDepthAcrossSpans) {
    auto fader = root->child<Clip>("fader");
    EXPECT_EQ(fader->totalFrames(), 5);
    EXPECT_EQ(fader->frameOf("out"), 3);
    fader->gotoAndStop(1);
    // Three pieces exist on frame 1; the fourth comes in only with its span on frame 3.
    ASSERT_EQ(fader->numChildren(), 3);
    auto box = fader->getChildAt(0);
    auto mk = fader->getChildByName("mk");
    ASSERT_NE(mk, nullptr);
    EXPECT_EQ(mk->artClass(), "GfxMarker");
    EXPECT_EQ(fader->getChildAt(2)->name(), "always");
    EXPECT_DOUBLE_EQ(box->alpha(), 0);
    EXPECT_DOUBLE_EQ(mk->y(), 0);
    fader->gotoAndStop(2);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.5);  // tween from 0 towards frame 3's 1
    // Halfway between 0 on frame 1 and 20 on frame 3, in step with the alpha.
    EXPECT_DOUBLE_EQ(box->x(), 10);
    EXPECT_DOUBLE_EQ(mk->y(), 0);  // no tween: it jumps on frame 3
    fader->gotoAndStop(3);
    // The keyed pieces are the same objects after a change of span, even the one that jumps, so
    // state set on them by code lives on.
    EXPECT_EQ(fader->getChildAt(0), box);
    EXPECT_EQ(fader->getChildByName("mk"), mk);
    EXPECT_DOUBLE_EQ(box->alpha(), 1);
    EXPECT_DOUBLE_EQ(box->x(), 20);
    EXPECT_DOUBLE_EQ(mk->y(), 30);
    // Document order: the keyed pieces, the always-there field, the late piece.
    ASSERT_EQ(fader->numChildren(), 4);
    EXPECT_EQ(fader->getChildAt(1), mk);
    EXPECT_EQ(fader->getChildAt(2)->name(), "always");
    EXPECT_EQ(fader->getChildAt(3)->name(), "late");
}

TEST_F(ArtFeatures, TextContentStyleAndInheritance) {
    EXPECT_EQ(root->child<TextField>("lines")->text(), "one\ntwo words");
    // Runs of white space shrink to one space, while the empty paragraph between the two texts
    // stays as a blank line.
    EXPECT_EQ(root->child<TextField>("paras")->text(), "a b c\n\nd");

    auto rich = root->child<TextField>("rich");
    // The markup keeps the ampersand escaped so that it can be parsed again; only the plain text
    // holds the bare character.
    EXPECT_EQ(rich->htmlText(), "a &amp; <font color=\"#ff0000\"><b>b</b></font>");
    EXPECT_EQ(rich->text(), "a & b");
    EXPECT_EQ(rich->defaultTextFormat().align, TextFormat::Align::Right);
    EXPECT_TRUE(rich->defaultTextFormat().italic);
    EXPECT_EQ(rich->defaultTextFormat().size, 12);
    // The field's default colour is not the red of the inner run, which lives in the markup alone.
    // Text set later without markup would take this one.
    EXPECT_EQ(rich->defaultTextFormat().color, 0x112233u);

    // The field sits in an unnamed group that gives it its font.
    TextFieldPtr field;
    // A group without a name cannot be part of a path, so the search goes through the containers
    // directly below the root.
    for (auto& c : root->children())
        if (auto g = as<Container>(c))
            if (auto f = g->child<TextField>("inherits")) field = f;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->defaultTextFormat().size, 20);
    EXPECT_EQ(field->defaultTextFormat().color, 0x00AA00u);
    EXPECT_TRUE(field->defaultTextFormat().bold);
    EXPECT_TRUE(field->selectable());
    EXPECT_EQ(field->autoSize(), TextField::AutoSize::Left);
    EXPECT_LT(field->boxWidth(), 100);  // grown to the text, not the drawn box
}

// ---- the library's own API -------------------------------------------------------

class ArtLibraryApi : public ::testing::Test {
protected:
    // Loads nothing, as each test here decides itself what the library holds. The second reset
    // keeps those classes away from later tests.
    void SetUp() override { ArtLibrary::reset(); }
    void TearDown() override { ArtLibrary::reset(); }
};

TEST_F(ArtLibraryApi, DefinedClassesAndReset) {
    auto& lib = ArtLibrary::instance();
    int made = 0;
    // The counter shows that the maker runs once for every create and that its result is not kept
    // for reuse. It is captured by reference, so the class must not be created after this test has
    // ended.
    lib.define("GfxFixture", [&made] {
        ++made;
        auto c = std::make_shared<Container>();
        c->setName("fixture");
        return c;
    });
    EXPECT_TRUE(lib.has("GfxFixture"));
    auto a = lib.create("GfxFixture"), b = lib.create("GfxFixture");
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    // The maker sets only a name; the library adds the class name to whatever it returns.
    EXPECT_EQ(a->artClass(), "GfxFixture");
    // A class made by code has no file, which is told by an empty path.
    EXPECT_EQ(lib.fileOf("GfxFixture"), std::filesystem::path());
    // A file cannot take the name of a class made by code.
    lib.define("GfxTwice", [] { return std::make_shared<Container>(); });
    EXPECT_THROW(lib.loadFile(kData + "dup_one.svg"), ArtError);
    // The same reference is used after the reset, so the library must be emptied in place and not
    // replaced by another object.
    ArtLibrary::reset();
    EXPECT_FALSE(lib.has("GfxFixture"));
    EXPECT_TRUE(lib.classNames().empty());
}

TEST_F(ArtLibraryApi, AFailedFileLeavesNothingBehind) {
    auto& lib = ArtLibrary::instance();
    lib.loadFile(kData + "dup_one.svg");
    // Both files define GfxTwice. The second is refused as a whole, so a file either adds all its
    // classes or none.
    EXPECT_THROW(lib.loadFile(kData + "dup_two.svg"), ArtError);
    // dup_two's other class was not taken either.
    EXPECT_FALSE(lib.has("GfxOnlyHere"));
    EXPECT_EQ(lib.classNames(), std::vector<std::string>{"GfxTwice"});
    // The class still belongs to the file that defined it first; a failed load must not take it
    // over.
    EXPECT_EQ(lib.fileOf("GfxTwice"), std::filesystem::path(kData + "dup_one.svg"));
}

TEST_F(ArtLibraryApi, LoadDirectoryReadsEverySvgInOrder) {
    auto dir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";
    ArtLibrary::instance().loadDirectory(dir);
    EXPECT_TRUE(ArtLibrary::instance().has("GfxSample"));
    // The fixtures hold bad files: loading stops at the first one, in sorted order.
    ArtLibrary::reset();
    // Written as try and catch because EXPECT_THROW would not give access to the file named in the
    // error.
    try {
        ArtLibrary::instance().loadDirectory(kData);
        FAIL() << "the fixtures directory loaded";
    } catch (const ArtError& e) {
        // Of the faulty fixtures this one sorts first, so the name proves the order and also that
        // loading stops there. A new faulty fixture with an earlier name would change the answer.
        EXPECT_EQ(e.file().filename(), "bad_number.svg");
    }
    EXPECT_THROW(ArtLibrary::instance().loadDirectory(kData + "nowhere"), ArtError);
}

TEST_F(ArtLibraryApi, IndexedDirectoryReadsAFileAtTheFirstUseOfItsClasses) {
    auto dir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";
    auto& lib = ArtLibrary::instance();
    lib.loadDirectory(dir);
    auto names = lib.classNames();
    // Loading everything at once gives the expected answer: the indexed library must report the
    // same names and files before it has read any of them whole.
    std::map<std::string, std::filesystem::path> files;
    for (auto& n : names)
        files[n] = lib.fileOf(n);
    ArtLibrary::reset();
    lib.indexDirectory(dir);
    // Every class of every file is known before any is read.
    EXPECT_EQ(lib.classNames(), names);
    for (auto& n : names)
        EXPECT_EQ(lib.fileOf(n), files[n]) << n;
    // Each create may read a file whole. The list of names is compared again afterwards, since
    // that reading must neither add nor drop a class.
    for (auto& n : names)
        EXPECT_TRUE(lib.create(n)) << n;
    EXPECT_EQ(lib.classNames(), names);
    // A file read whole after it was indexed is the same file, not a second definition.
    ArtLibrary::reset();
    lib.indexDirectory(dir);
    EXPECT_NO_THROW(lib.loadFile(kSample));
    EXPECT_TRUE(lib.create("GfxSample"));

    // A fault that only reading whole finds surfaces at the first use, and
    // nothing of that file is kept; a class of another file is refused when
    // it is indexed.
    ArtLibrary::reset();
    // Indexing takes in the class names but does not check every attribute, so the bad number goes
    // unnoticed until create needs the whole file.
    lib.indexFile(kData + "bad_number.svg");
    EXPECT_TRUE(lib.has("GfxNumber"));
    EXPECT_THROW(lib.create("GfxNumber"), ArtError);
    EXPECT_FALSE(lib.has("GfxNumber"));
    lib.indexFile(kData + "dup_one.svg");
    // The clash over GfxTwice can be seen from the names alone, so it is reported at once and not
    // put off to the first use.
    EXPECT_THROW(lib.indexFile(kData + "dup_two.svg"), ArtError);
    EXPECT_FALSE(lib.has("GfxOnlyHere"));
    // A malformed file is read at once, with the loader's message.
    EXPECT_THROW(lib.indexFile(kData + "malformed.svg"), ArtError);
}

// Files read ahead on a worker give their first use exactly what reading
// them then would: the same classes, or the same fault.
TEST_F(ArtLibraryApi, FilesReadAheadGiveTheirFirstUseWhatReadingThenWould) {
    auto dir = std::filesystem::path(HALDRUNE_ASSET_DIR) / "art";
    auto& lib = ArtLibrary::instance();
    lib.indexDirectory(dir);
    auto names = lib.classNames();
    // The test does not wait for the worker, so create has to give the right result whether a file
    // is finished, half read or not yet begun.
    lib.readAhead(names);
    for (auto& n : names) {
        auto o = lib.create(n);
        ASSERT_TRUE(o) << n;
        EXPECT_EQ(o->artClass(), n);
    }
    EXPECT_EQ(lib.classNames(), names);
    // A reset while files are read ahead drops them; the next index reads afresh.
    ArtLibrary::reset();
    lib.indexDirectory(dir);
    lib.readAhead(names);
    // Comes straight after the request, while files may still be on their way. Nothing from before
    // the reset may turn up in the library that is indexed next.
    ArtLibrary::reset();
    lib.indexDirectory(dir);
    EXPECT_TRUE(lib.create("GfxSample"));

    // Holds the message that reading at first use gives, so the fault found by reading ahead can
    // be compared with it word for word.
    std::string fault;
    ArtLibrary::reset();
    lib.indexFile(kData + "bad_number.svg");
    try {
        lib.create("GfxNumber");
    } catch (const ArtError& e) {
        fault = e.what();
    }
    ASSERT_FALSE(fault.empty());
    ArtLibrary::reset();
    lib.indexFile(kData + "bad_number.svg");
    // The second name belongs to no indexed file and must simply be passed over. The bad file must
    // not throw here either: its fault waits for the create that asks for the class.
    lib.readAhead({"GfxNumber", "GfxUnknown"});
    try {
        lib.create("GfxNumber");
        // ADD_FAILURE lets the test go on, so the check that the class is gone still runs.
        ADD_FAILURE() << "a bad file read ahead made its class";
    } catch (const ArtError& e) {
        EXPECT_EQ(e.what(), fault);
    }
    EXPECT_FALSE(lib.has("GfxNumber"));
}

// ---- attribute values -------------------------------------------------------------------

TEST(ArtValues, TransformLists) {
    // Each row sends one point through the parsed matrix, so a test does not depend on how the
    // matrix stores its fields.
    struct Case {
        const char* text;
        Point in, out;
    };
    // With y pointing down, rotate(90) takes (x, y) to (-y, x). About (10, 10), the point (10, 0)
    // is first (0, -10), turns to (10, 0) and ends at (20, 10). In the last row the minus sign
    // alone starts a new number, so 1e1-5 reads as 10 and -5.
    const Case cases[] = {
        {"translate(10 20)", {1, 1}, {11, 21}},
        {"translate(10)", {1, 1}, {11, 1}},
        {"scale(2,3)", {1, 1}, {2, 3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},  // about the point
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"matrix(1 0 0 1 5 6)", {0, 0}, {5, 6}},
        // The last entry applies first.
        {"translate(10,0) scale(2)", {1, 1}, {12, 2}},
        {"scale(2) translate(10,0)", {1, 1}, {22, 2}},
        {" translate(1e1-5)", {0, 0}, {10, -5}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto m = art::parseTransform(c.text);
        ASSERT_TRUE(m);
        Point p = m->apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9);
        EXPECT_NEAR(p.y, c.out.y, 1e-9);
    }
    // A list is taken whole or not at all: "scale(2) x" fails although its first entry is good.
    // The others have an open bracket, an unknown name or a wrong number of arguments.
    for (const char* bad :
         {"rotate(45", "turn(3)", "scale()", "translate(1 2 3)", "scale(2) x", "matrix(1 2)"})
        EXPECT_FALSE(art::parseTransform(bad)) << bad;
}

TEST(ArtValues, NumbersColoursAndRanges) {
    EXPECT_EQ(art::parseNumber(" 2.5 "), 2.5);
    // A plain number takes spaces around it but no unit; only parseLength accepts px.
    EXPECT_FALSE(art::parseNumber("2.5px"));
    EXPECT_FALSE(art::parseNumber("nan"));
    EXPECT_EQ(art::parseLength("12px"), 12);
    EXPECT_EQ(art::parseOpacity("50%"), 0.5);
    // Opacity is held to at most 1 and not refused, so 3 counts as fully opaque.
    EXPECT_EQ(art::parseOpacity("3"), 1);
    EXPECT_EQ(art::parseColor("#1a2B3c"), 0x1A2B3Cu);
    // Each digit of the short form is doubled: f, a, 0 become ff, aa, 00.
    EXPECT_EQ(art::parseColor("#fa0"), 0xFFAA00u);
    // Plain numbers and percentages may be mixed. Half of 255 is 127.5, which rounds up to 128, or
    // 0x80.
    EXPECT_EQ(art::parseColor("rgb(255, 0, 50%)"), 0xFF0080u);
    EXPECT_EQ(art::parseColor("White"), 0xFFFFFFu);
    // "none" and a url are paints in SVG but not colours, so callers have to deal with them before
    // they ask for a colour.
    for (const char* bad : {"#12345", "#ggg", "rgb(1,2)", "url(#g)", "none", ""})
        EXPECT_FALSE(art::parseColor(bad)) << bad;
    // Both ends belong to the range, and a single number stands for a range of one frame. Frames
    // count from 1, so 0 is refused, and so is a range that runs backwards.
    EXPECT_EQ(art::parseFrameRange("3-7"), std::make_pair(3, 7));
    EXPECT_EQ(art::parseFrameRange("4"), std::make_pair(4, 4));
    for (const char* bad : {"0", "5-3", "a-b", "2-", ""})
        EXPECT_FALSE(art::parseFrameRange(bad)) << bad;
    // The function reports through this flag that a reference leads out of the file. It starts out
    // false, and references within the file must leave it so.
    bool external = false;
    EXPECT_EQ(art::urlReferences("url(#a) url('#b')", external), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(external);
    art::urlReferences("url(paint.svg#a)", external);
    EXPECT_TRUE(external);
}

// ---- faults in art files ----------------------------------------------------------------

TEST(ArtErrors, EachFaultNamesTheFileAndTheElement) {
    struct Case {
        const char* file;
        // 0 stands for no line, as when the file could not be read at all; the message is then not
        // searched for a line number.
        int line;
        const char* element;  // "" when the fault is the file's, not an element's
        const char* reason;   // part of the reason
    };
    // A row needs the exact line and element but only part of the reason, so wording around that
    // part may change freely. Adding a line near the top of a fixture means changing its number
    // here.
    const Case cases[] = {
        {"malformed.svg", 5, "", "malformed XML"},
        {"no_such_file.svg", 0, "", "cannot read the file"},
        {"dup_two.svg", 4, "<symbol id=\"GfxTwice\">", "already defined in"},
        {"unknown_kind.svg", 4, "<g data-name=\"box\">", "unknown data-kind=\"widget\""},
        {"unknown_data.svg", 4, "<rect data-name=\"box\">", "unknown convention data-colour"},
        {"bad_number.svg", 4, "<text data-name=\"label\">", "bad number in data-leading=\"two\""},
        {"href_missing.svg", 4, "<use data-name=\"ghost\">", "points to no element of this file"},
        {"href_external.svg", 4, "<use data-name=\"far\">", "points outside the file"},
        {"url_external.svg", 4, "<rect id=\"paintedBox\">", "points outside the file"},
        {"doctype.svg", 2, "", "DOCTYPE is not allowed"},
        {"image.svg", 4, "<image data-name=\"photo\">", "embedded images are not supported"},
        {"style_sheet.svg", 2, "<style>", "style sheets are not read"},
        {"cycle.svg", 4, "<use data-name=\"a\">", "contains itself"},
        {"span_preview.svg", 5, "<g data-span=\"2-3\">", "give it display=\"none\""},
        {"key_gap.svg", 5, "<rect data-key=\"box\">", "missing on frame 3;"},
        {"font.svg", 4, "<text data-name=\"fancy\">", "not one of the game's fonts"},
        {"hidden_display.svg", 4, "<g data-name=\"ghost\">", "data-visible=\"0\""},
        {"button_no_up.svg", 4, "<g data-name=\"okay\">", "needs an up look"},
        {"bomb.svg", 8, "<symbol id=\"GfxBomb5\">", "more than 100000 objects"},
        {"deep.svg", 2, "<g>", "deeper than 64 levels"},
        {"misplaced_data.svg", 4, "<g data-name=\"panel\">", "data-maxchars does not apply to a group"},
        {"bad_transform.svg", 4, "<g data-name=\"turned\">", "bad transform=\"rotate(45\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each fixture starts with an empty library, so that a class left by one row cannot cause
        // a clash in the next.
        ArtLibrary::reset();
        // This fault needs a partner: the file is refused only because GfxTwice is already taken.
        if (std::string(c.file) == "dup_two.svg") ArtLibrary::instance().loadFile(kData + "dup_one.svg");
        std::string path = kData + c.file;
        try {
            ArtLibrary::instance().loadFile(path);
            // Does not leave the loop, so the remaining fixtures are tested even when one loads by
            // mistake.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ArtError& e) {
            EXPECT_EQ(e.file(), std::filesystem::path(path));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.element(), c.element);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            // For faults of the file itself the element is empty, and a search for an empty string
            // succeeds, so those rows need no case of their own.
            EXPECT_NE(what.find(c.element), std::string::npos) << what;
            if (c.line) {
                // The line stands between colons after the file name, as in file.svg:4:, so a 4
                // elsewhere in the text does not satisfy the check.
                EXPECT_NE(what.find(":" + std::to_string(c.line) + ":"), std::string::npos) << what;
            }
        }
        // The one class allowed is GfxTwice from dup_one.svg; a faulty file must not leave any of
        // its own.
        EXPECT_TRUE(ArtLibrary::instance().classNames().size() <= 1u);
    }
    // These tests have no fixture with a TearDown, so the library is emptied by hand after the
    // last row.
    ArtLibrary::reset();
}

}  // namespace
