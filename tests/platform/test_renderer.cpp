/*
 * Builds small display trees under a stage, renders them into cairo image surfaces and checks the
 * pixels, either at chosen points or as whole frames compared with one another. The fixture keeps
 * a root container on a black stage and returns an owned copy of the pixels per render, so an
 * earlier frame can still be compared after a later one. What survives between renders lives in
 * the display objects and in what is cached for them, which is why the picture tests render
 * several times before they change anything. Those tests then switch picture caching off, draw the
 * same tree again and expect equal frames. Later tests also cover the frame buffer, drawing into
 * bitmap data, the text cache and PNG output.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/render/render_text_cache.h"
#include "platform/render/renderer.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

// Black ground and pure primaries keep the channels apart: a lit channel in a read pixel shows
// which rect it came from, and a half-faded one reads 0x80 in that channel alone.
constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// The offset x, y goes into the geometry, not into the shape's position, so a later setPosition()
// or a parent's position adds to it: rect(40, 20, ...) in a layer at 20, 30 starts at 60, 50.
ShapePtr rect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// A rendered frame, read back as unpremultiplied 0xRRGGBB (the stage is opaque).
struct Frame {
    int width = 0, height = 0;
    // Rows follow each other without the surface's padding. The alpha byte is still in here, so
    // comparing two px vectors compares alpha as well, while at() masks it off.
    std::vector<uint32_t> px;
    // There is no range check, so callers must keep x and y inside the frame; an x equal to the
    // width would read the start of the next row.
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }

    static Frame of(cairo_surface_t* s) {
        // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
        // directly.
        cairo_surface_flush(s);
        Frame f;
        f.width = cairo_image_surface_get_width(s);
        f.height = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // The stride is in bytes and may exceed width * 4, so rows are found by stride and pixels
        // by 4-byte steps within them. ARGB32 pixels are native-endian words, which lets them be
        // read as uint32_t whatever the byte order.
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.px.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
        return f;
    }
};

// Colours match within a small tolerance per channel.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Channels are compared one by one and the top byte is ignored. The default tolerance absorbs
    // rounding in blends: half of 255 may come out as 127 or 128, and both pass against 0x80.
    for (int shift : {16, 8, 0}) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "got #%06X, expected #%06X", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// A 200 x 150 design shown at a device scale, as the game's root is.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.setBackgroundColor(kBackground);
        stage.addChild(root);
        setScale(1);
    }
    // The stage and the root scale together, so the whole design stays in view: at 1.5 the stage
    // is 300 x 225 and a design point 10, 10 lands at 15, 15.
    void setScale(double s) {
        stage.setSize(static_cast<int>(std::lround(200 * s)), static_cast<int>(std::lround(150 * s)));
        root->setScale(s);
    }
    // A new surface per call means no pixels are carried over from the previous frame in the
    // target itself. The frame copies them out before the surface is destroyed.
    Frame render() {
        cairo_surface_t* s =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, stage.stageWidth(), stage.stageHeight());
        Renderer::renderStage(stage, s);
        Frame f = Frame::of(s);
        cairo_surface_destroy(s);
        return f;
    }

    // The order matters: stage refers to an object reached through rt, so rt must be constructed
    // first. Members are destroyed in reverse, so root's own reference goes before the runtime
    // does.
    Runtime rt;
    Stage& stage = *rt.stage();
    ContainerPtr root = std::make_shared<Container>();
};

TEST_F(RenderTest, RectLandsOnTheDevicePixelsOfEachScale) {
    root->addChild(rect(10, 10, 20, 10, kRed));
    struct Case {
        double scale;
        int left, top, right, bottom;  // device pixels covered, inclusive
    };
    // The right and bottom values are the last covered pixels. At 1.5 the rect runs from 10 * 1.5
    // = 15 to 30 * 1.5 = 45 across, so pixel 44 is red and 45 is not; downwards it ends at 20 *
    // 1.5 = 30, so 29 is the last row.
    for (Case c : {Case{1, 10, 10, 29, 19}, Case{2, 20, 20, 59, 39}, Case{1.5, 15, 15, 44, 29}}) {
        SCOPED_TRACE(c.scale);
        setScale(c.scale);
        Frame f = render();
        EXPECT_TRUE(near(f.at(c.left, c.top), kRed));
        EXPECT_TRUE(near(f.at(c.right, c.bottom), kRed));
        EXPECT_TRUE(near(f.at(c.left - 1, c.top), kBackground));
        EXPECT_TRUE(near(f.at(c.right + 1, c.bottom), kBackground));
        EXPECT_TRUE(near(f.at(c.left, c.bottom + 1), kBackground));
    }
}

TEST_F(RenderTest, CachedPicturesSnapToWholePixels) {
    auto r = rect(0, 0, 20, 10, kRed);
    r->setPosition(10.4, 10.6);
    root->addChild(r);
    Frame f = render();
    // Drawn from its cached picture at 10, 11: crisp edges, no half-covered pixels.
    EXPECT_TRUE(near(f.at(10, 11), kRed, 0));
    // From 10, 11 a picture of 20 x 10 ends at pixel 29, 20. Zero tolerance is what proves the
    // snapping, as an edge blended at 10.4 or 10.6 would give a partial red on one side or the
    // other.
    EXPECT_TRUE(near(f.at(29, 20), kRed, 0));
    EXPECT_TRUE(near(f.at(9, 11), kBackground, 0));
    EXPECT_TRUE(near(f.at(30, 11), kBackground, 0));
    EXPECT_TRUE(near(f.at(10, 21), kBackground, 0));
}

TEST_F(RenderTest, LargePicturesKeepWhatLiesUnderTheirEdges) {
    root->addChild(rect(0, 0, 200, 150, kBlue));
    auto card = std::make_shared<Shape>();
    card->graphics().beginFill(kRed);
    // Placed at 20, 15, the card spans x 20 to 179 and y 15 to 134. Its bounding box is opaque
    // only inside the rounding, so the blue beneath must still show at 22, 17.
    card->graphics().drawRoundRect(0, 0, 160, 120, 60);
    card->setPosition(20, 15);
    root->addChild(card);
    auto faded = rect(0, 0, 150, 20, kRed);
    // This strip reaches y 160 and is cut by the stage's bottom at 150. At 100, 145 it is half red
    // over blue, giving 128 in both channels.
    faded->setPosition(20, 140);
    faded->setAlpha(0.5);
    root->addChild(faded);
    Frame f = render();
    EXPECT_TRUE(near(f.at(100, 75), kRed));
    EXPECT_TRUE(near(f.at(21, 75), kRed));
    EXPECT_TRUE(near(f.at(19, 75), kBlue));    // just outside the edge
    EXPECT_TRUE(near(f.at(22, 17), kBlue));    // outside the rounded corner
    EXPECT_TRUE(near(f.at(100, 136), kBlue));  // below it
    EXPECT_TRUE(near(f.at(100, 145), 0x800080));
}

TEST_F(RenderTest, ALayerKeptAsAPictureDrawsWhatItHoldsAndFollowsChanges) {
    // Laid first on the background, and then over something else.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first on the background" : "over a blue ground");
        // The fixture is shared by both passes, so the tree is emptied and rebuilt to give the
        // second pass a layer with no history.
        root->removeChildren();
        if (!first) root->addChild(rect(0, 0, 200, 150, kBlue));
        auto layer = std::make_shared<Container>();
        layer->setCacheAsPicture(true);
        auto a = rect(10, 10, 60, 40, kRed);
        auto b = rect(40, 20, 60, 40, kGreen, 0.5);
        layer->addChild(a);
        layer->addChild(b);
        // On the stage the red rect now covers x 30 to 89, y 40 to 79 and the green one x 60 to
        // 119, y 50 to 89. The probes below thus hit red alone at 35, 45, green alone at 110, 70
        // and the overlap at 75, 55.
        layer->setPosition(20, 30);
        root->addChild(layer);
        uint32_t ground = first ? kBackground : kBlue;
        for (int frame = 0; frame < 3; ++frame) {  // drawn, then pictured, then from the picture
            SCOPED_TRACE(frame);
            Frame f = render();
            EXPECT_TRUE(near(f.at(35, 45), kRed));
            EXPECT_TRUE(near(f.at(110, 70), first ? 0x008000 : 0x008080, 3));  // half green over the ground
            EXPECT_TRUE(near(f.at(75, 55), 0x808000, 3));                      // half green over red
            EXPECT_TRUE(near(f.at(150, 120), ground));
        }
        // A change below the layer shows on the next frame, and a moved layer too.
        a->setVisible(false);
        EXPECT_TRUE(near(render().at(35, 45), ground));
        // The green rect moves to x 140 to 199, so 155, 60 must show it and 35, 45 must be bare.
        // The frame right after the move is thrown away; the checks are made on the one after it.
        layer->setX(100);
        render();
        Frame moved = render();
        EXPECT_TRUE(near(moved.at(35, 45), ground));
        EXPECT_TRUE(near(moved.at(155, 60), first ? 0x008000 : 0x008080, 3));
    }
}

// A pictured layer on the background, with a pictured sub-layer, whose
// picture is drawn again only where a part changed: each frame must be the
// frame drawn without any picture.
TEST_F(RenderTest, APictureDrawnAgainWherePartsChangedMatchesAFreshFrame) {
    // A change receives both containers and finds its target by child index, so the build order in
    // the loop below is part of the contract: red, green, sub in the layer, and blue, green,
    // holder in the sub-layer.
    struct Change {
        const char* what;
        std::function<void(Container& layer, Container& sub)> apply;
    };
    const std::vector<Change> changes = {
        {"moved", [](Container& l, Container&) { l.getChildAt(0)->setX(30); }},
        {"hidden", [](Container& l, Container&) { l.getChildAt(1)->setVisible(false); }},
        {"removed", [](Container& l, Container&) { l.removeChildAt(1); }},
        {"added", [](Container& l, Container&) { l.addChildAt(rect(100, 90, 30, 30, kRed, 0.5), 0); }},
        {"raised", [](Container& l, Container&) { l.setChildIndex(l.getChildAt(0).get(), 1); }},
        {"in the sub-layer", [](Container&, Container& sub) { sub.getChildAt(0)->setY(5); }},
        {"sub-layer moved", [](Container&, Container& sub) { sub.setX(-20); }},
        {"tinted", [](Container& l, Container&) { l.getChildAt(0)->setAlpha(0.5); }},
        // Found by both pictures' scans, of which the inner one is kept
        // for the outer's: both must see the pixels change.
        {"a bitmap's pixels in the sub-layer",
         [](Container&, Container& sub) {
             // The casts are unchecked and rely on index 2 being the holder and its first child
             // being the bitmap. The fill turns a 12 x 12 square of the red 20 x 20 bitmap opaque
             // green without touching any display object's properties.
             auto& holder = static_cast<Container&>(*sub.getChildAt(2));
             static_cast<Bitmap&>(*holder.getChildAt(0)).bitmapData()->fillRect({4, 4, 12, 12}, 0xFF00FF00);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        root->removeChildren();
        auto layer = std::make_shared<Container>();
        layer->setCacheAsPicture(true);
        layer->addChild(rect(10, 10, 60, 40, kRed));
        layer->addChild(rect(40, 20, 60, 40, kGreen, 0.5));
        auto sub = std::make_shared<Container>();
        sub->setCacheAsPicture(true);
        sub->addChild(rect(120, 60, 40, 40, kBlue, 0.7));
        sub->addChild(rect(150, 90, 30, 30, kGreen));
        auto holder = std::make_shared<Container>();
        auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(20, 20, true, 0xFFFF0000));
        bitmap->setPosition(60, 100);
        holder->addChild(bitmap);
        sub->addChild(holder);
        layer->addChild(sub);
        // Off whole pixels on purpose of the comparison: the red child's left edge lies at 10.25,
        // so the equality also covers content that does not sit on the pixel grid.
        layer->setPosition(0.25, 0.5);
        root->addChild(layer);
        // Three frames let the layer be drawn, pictured and then shown from its picture. With
        // fewer, the change could arrive before there is a picture to update, and the test would
        // compare two plain drawings.
        for (int frame = 0; frame < 3; ++frame)
            render();
        change.apply(*layer, *sub);
        Frame updated = render();
        // Both flags must go off, since a sub-layer left on could still supply its own picture to
        // the reference frame. The updated frame has to be taken before this, and the comparison
        // allows no tolerance.
        layer->setCacheAsPicture(false);
        sub->setCacheAsPicture(false);
        Frame fresh = render();
        EXPECT_EQ(updated.px, fresh.px);
    }
}

// Sub-layers that did not change are taken over as they were when the
// picture is drawn again; one after a sub-layer that grew is still followed
// when it changes in turn.
TEST_F(RenderTest, UnchangedSubLayersTakenOverStillFollowLaterChanges) {
    // The steps capture this vector by reference and index it when they run, so refilling it for a
    // new run points the same steps at that run's containers.
    std::vector<ContainerPtr> subs;
    const std::vector<std::function<void()>> steps = {
        // All within what the layer covered, so that its picture is drawn
        // again in place.
        [&] { subs[0]->addChild(rect(12, 12, 10, 10, kBlue)); },
        [&] { subs[2]->getChildAt(1)->setY(-30); },
        [&] { subs[1]->removeChildAt(1); },
        [&] { subs[2]->getChildAt(0)->setX(-20); },
    };
    // Each run draws the picture again after every step of its prefix, and
    // only then compares it with a frame drawn without it.
    for (size_t n = 1; n <= steps.size(); ++n) {
        // With n = 3 the run applies steps 0, 1 and 2 to a new tree. Checking after every prefix
        // shows which step first made the picture go wrong, without a comparison in between that
        // would switch caching off and disturb the later steps.
        SCOPED_TRACE(n);
        root->removeChildren();
        subs.clear();
        auto layer = std::make_shared<Container>();
        layer->setCacheAsPicture(true);
        for (int i = 0; i < 3; ++i) {
            auto sub = std::make_shared<Container>();
            // The sub-layers stand side by side 60 apart: the red rects start at x 10, 70 and 130.
            // Together they cover x 10 to 170 and y 10 to 90, the area the steps have to stay
            // within.
            sub->addChild(rect(10 + i * 60, 10, 40, 40, kRed));
            sub->addChild(rect(20 + i * 60, 60, 30, 30, kGreen, 0.5));
            layer->addChild(sub);
            subs.push_back(sub);
        }
        root->addChild(layer);
        for (int frame = 0; frame < 3; ++frame)
            render();
        Frame updated;
        for (size_t i = 0; i < n; ++i) {
            steps[i]();
            // Only the last frame is compared, but the earlier renders are needed: they make the
            // picture be drawn again step by step instead of once for all changes together.
            updated = render();
        }
        layer->setCacheAsPicture(false);
        EXPECT_EQ(updated.px, render().px);
    }
}

// A layer larger than the screen, moved far enough each time to leave its
// picture: the part that still shows is kept, the rest drawn, and each
// frame is the frame drawn without any picture.
TEST_F(RenderTest, APictureThatRunsOutWhileMovedMatchesAFreshFrame) {
    auto layer = std::make_shared<Container>();
    layer->setCacheAsPicture(true);
    // The remainders scatter the rects over about 497 x 441, well beyond the 200 x 150 stage.
    // Every third one, starting with the first, is at 0.6 alpha, so drawing a strip twice would
    // show as a darker or lighter overlap.
    for (int i = 0; i < 12; ++i)
        layer->addChild(rect(i * 37 % 500, i * 53 % 380, 90, 70, i % 2 ? kRed : kGreen, i % 3 ? 1.0 : 0.6));
    root->addChild(layer);
    for (int frame = 0; frame < 3; ++frame)
        render();
    // These are absolute positions, so the distance moved is the difference between neighbours:
    // from -60, -150 to 30, 20 the layer goes 90 right and 170 down, back over parts that had left
    // the stage.
    for (auto [x, y] : {std::pair{-70, 0}, {-140, -45}, {-60, -150}, {30, 20}, {-400, -300}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        layer->setPosition(x, y);
        Frame moved = render();
        layer->setCacheAsPicture(false);
        Frame fresh = render();
        // The reference frame was drawn with caching off. It is switched on again and the layer
        // rendered at its present position before the next move, otherwise the following positions
        // would not exercise a kept picture.
        layer->setCacheAsPicture(true);
        EXPECT_EQ(moved.px, fresh.px);
        render();
    }
}

TEST_F(RenderTest, RotatedShapeIsDrawnAsAVector) {
    auto r = rect(0, 0, 20, 10, kRed);
    r->setPosition(50, 50);
    r->setRotation(90);  // covers x 40..50, y 50..70
    root->addChild(r);
    Frame f = render();
    EXPECT_TRUE(near(f.at(45, 60), kRed));
    EXPECT_TRUE(near(f.at(55, 55), kBackground));
    EXPECT_TRUE(near(f.at(45, 72), kBackground));
    // The count shows how the shape was drawn, which the pixels cannot: no raster was made from
    // the vector. Unrotated shapes do raise it, as the shared vector test below expects.
    EXPECT_EQ(r->source()->rasterCount(), 0u);
}

TEST_F(RenderTest, HiddenAndTransparentObjectsAreNotDrawn) {
    auto hidden = rect(0, 0, 10, 10, kRed);
    hidden->setVisible(false);
    auto clear = rect(20, 0, 10, 10, kRed);
    clear->setAlpha(0);
    auto hiddenParent = std::make_shared<Container>();
    hiddenParent->addChild(rect(40, 0, 10, 10, kRed));
    hiddenParent->setVisible(false);
    root->addChild(hidden);
    root->addChild(clear);
    root->addChild(hiddenParent);
    Frame f = render();
    // The three points are the middles of the three rects, which stand at x 0, 20 and 40; the
    // streamed x tells which of the cases failed.
    for (int x : {5, 25, 45})
        EXPECT_TRUE(near(f.at(x, 5), kBackground)) << x;
}

TEST_F(RenderTest, AlphaFadesLeavesAndGroupsOverlappingChildren) {
    auto single = rect(0, 0, 20, 20, kRed);
    single->setAlpha(0.5);
    root->addChild(single);

    // Blue over red, faded as one picture: the overlap shows only blue at half.
    auto group = std::make_shared<Container>();
    // Red covers x 50 to 69 and blue 60 to 79. Were the children faded one by one, the overlap at
    // 65 would be half blue over half red, 0x400080; fading them as a group leaves 0x000080.
    group->addChild(rect(50, 0, 20, 20, kRed));
    group->addChild(rect(60, 0, 20, 20, kBlue));
    group->setAlpha(0.5);
    root->addChild(group);

    // One child inherits the fade directly; alphas multiply down the tree.
    auto outer = std::make_shared<Container>();
    auto inner = std::make_shared<Container>();
    inner->addChild(rect(100, 0, 20, 20, kGreen));
    inner->setAlpha(0.5);
    outer->addChild(inner);
    // The factors multiply to 0.25, and 255 * 0.25 is about 64, hence 0x40 in the green channel.
    outer->setAlpha(0.5);
    root->addChild(outer);

    Frame f = render();
    EXPECT_TRUE(near(f.at(10, 10), 0x800000));
    EXPECT_TRUE(near(f.at(55, 10), 0x800000));
    EXPECT_TRUE(near(f.at(65, 10), 0x000080));
    EXPECT_TRUE(near(f.at(75, 10), 0x000080));
    EXPECT_TRUE(near(f.at(110, 10), 0x004000));
}

TEST_F(RenderTest, ColourTransformsTintInOrderFromTheLeafUp) {
    ColorTransform grey;  // the game's grey tint
    grey.redMultiplier = grey.greenMultiplier = grey.blueMultiplier = 0.5;
    grey.redOffset = grey.greenOffset = grey.blueOffset = 100;
    auto tinted = rect(0, 0, 20, 20, kRed);
    tinted->setColorTransform(grey);
    root->addChild(tinted);

    // The child's own offset first, then the parent's multiplier.
    ColorTransform offset;
    offset.redOffset = offset.greenOffset = offset.blueOffset = 100;
    ColorTransform half;
    half.redMultiplier = half.greenMultiplier = half.blueMultiplier = 0.5;
    auto parent = std::make_shared<Container>();
    auto child = rect(50, 0, 20, 20, kRed);
    child->setColorTransform(offset);
    parent->addChild(child);
    // The order can be told from the result. Offset first gives red 255 + 100, clamped to 255,
    // then halved to 128; multiplier first would give 255 * 0.5 + 100, about 228, as in the grey
    // case.
    parent->setColorTransform(half);
    root->addChild(parent);

    // An alpha multiplier alone fades like alpha.
    ColorTransform fade;
    fade.alphaMultiplier = 0.5;
    auto faded = rect(100, 0, 20, 20, kBlue);
    faded->setColorTransform(fade);
    root->addChild(faded);

    Frame f = render();
    EXPECT_TRUE(near(f.at(10, 10), 0xE46464));  // 255 * 0.5 + 100, 0 * 0.5 + 100
    // The offset of 100 must not light up transparent pixels: x 25 lies just past the tinted rect,
    // which ends at 20.
    EXPECT_TRUE(near(f.at(25, 10), kBackground));
    EXPECT_TRUE(near(f.at(60, 10), 0x803232));  // (255, 100, 100) * 0.5
    EXPECT_TRUE(near(f.at(110, 10), 0x000080));
}

TEST_F(RenderTest, ScrollRectClipsAndScrolls) {
    auto view = std::make_shared<Container>();
    view->setPosition(100, 100);
    view->addChild(rect(0, 0, 100, 100, kRed));
    view->addChild(rect(10, 10, 5, 5, kBlue));
    // The rect is in the view's own coordinates. Its corner 10, 10 is shown at the view's position
    // 100, 100, so the blue square starts there, and the 20 x 20 window ends at pixel 119.
    view->setScrollRect(Rect{10, 10, 20, 20});
    root->addChild(view);
    Frame f = render();
    EXPECT_TRUE(near(f.at(100, 100), kBlue));
    EXPECT_TRUE(near(f.at(104, 104), kBlue));
    EXPECT_TRUE(near(f.at(110, 110), kRed));
    EXPECT_TRUE(near(f.at(119, 119), kRed));
    EXPECT_TRUE(near(f.at(120, 110), kBackground));
    EXPECT_TRUE(near(f.at(110, 120), kBackground));
    EXPECT_TRUE(near(f.at(99, 110), kBackground));
}

TEST_F(RenderTest, MaskCutsAndIsNotDrawnItself) {
    for (bool maskOnStage : {true, false}) {
        SCOPED_TRACE(maskOnStage);
        root->removeChildren();
        auto content = rect(0, 0, 100, 100, kRed);
        content->setPosition(20, 20);
        auto mask = std::make_shared<Shape>();
        mask->graphics().beginFill(kGreen);
        mask->graphics().drawCircle(0, 0, 30);
        mask->setPosition(40, 40);
        // In the second pass the mask has no parent, and its position 40, 40 must still place it
        // the same way. The circle reaches x 10 to 70, further left than the content at 20, so 15,
        // 40 would be green if the mask itself were drawn.
        if (maskOnStage) root->addChild(mask);
        content->setMask(mask);
        root->addChild(content);
        Frame f = render();
        EXPECT_TRUE(near(f.at(40, 40), kRed));
        EXPECT_TRUE(near(f.at(62, 40), kRed));
        // From the centre this is 24 each way, about 34 in all and so beyond the radius of 30.
        EXPECT_TRUE(near(f.at(64, 64), kBackground));  // inside the circle's box, outside the circle
        EXPECT_TRUE(near(f.at(15, 40), kBackground));  // inside the mask, outside the content
        EXPECT_TRUE(near(f.at(100, 100), kBackground));
    }
}

TEST_F(RenderTest, GlowDrawsBeyondTheShapeOrWithinIt) {
    struct Case {
        const char* name;
        bool inner, knockout;
        bool glowOutside, glowInsideEdge, contentKept;
    };
    for (Case c :
         {Case{"outer", false, false, true, false, true}, Case{"inner", true, false, false, true, true},
          Case{"knockout", false, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        root->removeChildren();
        auto r = rect(40, 40, 40, 40, kRed);
        GlowFilter g;
        g.color = kGreen;
        g.blurX = g.blurY = 8;
        g.strength = 2;
        g.inner = c.inner;
        g.knockout = c.knockout;
        r->setFilters({g});
        root->addChild(r);
        Frame f = render();
        // The rect covers 40 to 79, so 82 is the third pixel past its edge and 41 the second
        // within. Neither red nor black has any green, so a green value above 40 can only be glow.
        uint32_t outside = f.at(82, 60), insideEdge = f.at(41, 60), centre = f.at(60, 60);
        EXPECT_EQ((outside >> 8 & 0xFF) > 40, c.glowOutside) << std::hex << outside;
        EXPECT_EQ((insideEdge >> 8 & 0xFF) > 40, c.glowInsideEdge) << std::hex << insideEdge;
        EXPECT_TRUE(near(centre, c.contentKept ? kRed : kBackground)) << std::hex << centre;
        EXPECT_TRUE(near(f.at(120, 60), kBackground));
    }
}

TEST_F(RenderTest, GlowScalesWithTheDevice) {
    auto r = rect(40, 40, 40, 40, kRed);
    GlowFilter g;
    g.color = kGreen;
    g.blurX = g.blurY = 8;
    r->setFilters({g});
    root->addChild(r);
    uint32_t at1 = render().at(83, 60);
    setScale(2);
    // Design x 83 becomes device x 166 here. The two pixels do not cover quite the same design
    // area, their centres being at 83.5 and 83.25, and the glow falls off steeply, so the match is
    // loose.
    uint32_t at2 = render().at(166, 120);
    EXPECT_TRUE(near(at1, at2, 24)) << std::hex << at1 << " " << at2;
}

TEST_F(RenderTest, ButtonDrawsOnlyItsShownLook) {
    auto b = std::make_shared<SimpleButton>();
    b->setUpState(rect(0, 0, 20, 20, kRed));
    b->setOverState(rect(30, 0, 20, 20, kBlue));
    b->setHitTestState(rect(0, 0, 50, 20, kGreen));
    root->addChild(b);
    Frame up = render();
    EXPECT_TRUE(near(up.at(10, 10), kRed));
    EXPECT_TRUE(near(up.at(40, 10), kBackground));
    EXPECT_TRUE(near(up.at(25, 10), kBackground));  // the hit area is never drawn

    // The point is on the up look and inside the hit area, and the pointer move alone changes the
    // state. The blue look then appears away from the pointer, at x 30, while the red one goes.
    stage.pointerMove({10, 10});
    ASSERT_EQ(b->pointerState(), SimpleButton::State::Over);
    Frame over = render();
    EXPECT_TRUE(near(over.at(10, 10), kBackground));
    EXPECT_TRUE(near(over.at(40, 10), kBlue));
}

TEST_F(RenderTest, SharedVectorIsRasterisedOncePerScale) {
    auto art = std::make_shared<Graphics>();
    art->beginFill(kRed);
    art->drawCircle(5, 5, 5);
    for (int i = 0; i < 40; ++i) {
        auto s = std::make_shared<Shape>();
        s->setSource(art);
        // Fractional positions such as 4.3, 12.7 are deliberate for the count: the single raster
        // has to serve 40 different offsets as well as five frames.
        s->setPosition(i * 4.3, (i % 10) * 12.7);
        root->addChild(s);
    }
    for (int frame = 0; frame < 5; ++frame)
        render();
    EXPECT_EQ(art->rasterCount(), 1u);

    auto half = std::make_shared<Shape>();
    half->setSource(art);
    half->setScale(0.5);
    root->addChild(half);
    for (int frame = 0; frame < 3; ++frame)
        render();
    // The half-size copy adds one raster, and the full-size one must survive next to it: were it
    // replaced, the 40 other shapes would push the count up again over these frames.
    EXPECT_EQ(art->rasterCount(), 2u);
}

TEST_F(RenderTest, FrameBufferDrawsOnlyAfterAChange) {
    auto r = rect(0, 0, 10, 10, kRed);
    root->addChild(r);
    FrameBuffer fb;
    // render() returns whether it drew. The first call has to draw, and the following ones report
    // false until the tree, the stage size or forceRedraw() gives a reason.
    EXPECT_TRUE(fb.render(stage));
    EXPECT_FALSE(fb.render(stage));
    EXPECT_FALSE(fb.render(stage));
    ASSERT_NE(fb.pixels(), nullptr);
    EXPECT_EQ(fb.stride(), cairo_image_surface_get_stride(fb.surface()));

    r->setX(50);
    EXPECT_TRUE(fb.render(stage));
    EXPECT_FALSE(fb.render(stage));
    Frame f = Frame::of(fb.surface());
    EXPECT_TRUE(near(f.at(55, 5), kRed));
    EXPECT_TRUE(near(f.at(5, 5), kBackground));

    stage.setSize(300, 200);
    EXPECT_TRUE(fb.render(stage));
    EXPECT_EQ(fb.width(), 300);
    fb.forceRedraw();
    EXPECT_TRUE(fb.render(stage));
}

TEST_F(RenderTest, BitmapsSnapAtScaleOneAndFilterWhenScaled) {
    auto data = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
    data->fillRect({1, 0, 1, 1}, 0xFF0000FF);
    auto plain = std::make_shared<Bitmap>(data);
    plain->setPosition(10.4, 10.4);
    auto nearest = std::make_shared<Bitmap>(data);
    nearest->setSmoothing(false);
    nearest->setPosition(0, 50);
    // Ten times as large, the red pixel fills x 0 to 9 and the blue one 10 to 19, so the switch
    // between 9 and 10 must be sharp without smoothing.
    nearest->setScale(10);
    // Smoothing is not set here, so this bitmap relies on it being on by default.
    auto smooth = std::make_shared<Bitmap>(data);
    smooth->setPosition(0, 80);
    smooth->setScale(10);
    root->addChild(plain);
    root->addChild(nearest);
    root->addChild(smooth);
    Frame f = render();
    EXPECT_TRUE(near(f.at(10, 10), kRed, 0));
    EXPECT_TRUE(near(f.at(11, 10), kBlue, 0));
    EXPECT_TRUE(near(f.at(12, 10), kBackground, 0));
    EXPECT_TRUE(near(f.at(9, 55), kRed, 0));
    EXPECT_TRUE(near(f.at(10, 55), kBlue, 0));
    uint32_t mid = f.at(10, 85);  // between the two pixels, blended
    EXPECT_GT(mid >> 16 & 0xFF, 40u);
    EXPECT_GT(mid & 0xFF, 40u);
}

TEST_F(RenderTest, BitmapDataDrawUsesTheCallersMatrixAndColourTransform) {
    auto c = std::make_shared<Container>();
    c->addChild(rect(0, 0, 10, 10, kRed));
    c->setPosition(100, 100);  // the source's own transform is not applied
    c->setAlpha(0.2);
    BitmapData data(40, 40);
    ColorTransform ct;
    ct.blueOffset = 255;
    // The given matrix puts the rect at 5 to 14. Alpha 0xFF at 7, 7 shows that the container's own
    // 0.2 was left out, and zero at 2, 2 shows that the blue offset does not fill transparent
    // pixels.
    data.draw(*c, Matrix::translation(5, 5), &ct);
    EXPECT_EQ(data.getPixel32(7, 7), 0xFFFF00FFu);
    EXPECT_EQ(data.getPixel32(2, 2), 0u);
    EXPECT_EQ(data.getPixel32(16, 16), 0u);
}

TEST_F(RenderTest, UnchangedTextIsBlittedFromItsPicture) {
    auto t = std::make_shared<TextField>();
    t->setBoxSize(120, 30);
    t->setPosition(10, 10);
    TextFormat fmt;
    fmt.size = 16;
    fmt.color = 0xFFFFFF;
    t->setDefaultTextFormat(fmt);
    // Runs past the box even at the smallest size the layout shrinks it to.
    t->setText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    root->addChild(t);

    Frame f = render();
    // Held by reference, so the later renders are seen through it. An equal surface pointer after
    // the second render means the picture was kept and not made again.
    auto& cache = textRenderCache(*t);
    cairo_surface_t* first = cache.picture.get();
    ASSERT_NE(first, nullptr);
    render();
    EXPECT_EQ(cache.picture.get(), first);

    // White glyphs inside the box, nothing past its right edge.
    auto litColumn = [&](int x) {
        for (int y = 12; y < 40; ++y)
            if (!near(f.at(x, y), kBackground)) return true;
        return false;
    };
    int lit = 0;
    // The box spans x 10 to 130. Over 20 lit columns prove that text was drawn at all, without
    // which the empty columns to its right would mean nothing.
    for (int x = 12; x < 130; ++x)
        lit += litColumn(x);
    EXPECT_GT(lit, 20);
    for (int x = 131; x < 200; ++x)
        EXPECT_FALSE(litColumn(x)) << x;

    t->setText("changed");
    render();
    uint64_t rev = cache.pictureRevision;
    EXPECT_EQ(rev, t->layoutRevision());
    setScale(2);
    render();
    // The scale is kept as a whole number of thousandths, so 2 is stored as 2000; the new value
    // shows that the picture was made again for the new scale.
    EXPECT_EQ(cache.pictureScaleX, 2000);
}

TEST_F(RenderTest, WritesThePngAtTheStageSize) {
    root->addChild(rect(10, 10, 20, 20, kRed));
    auto path =
        std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Renderer::writePng(stage, path.string()));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.string().c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    Frame f = Frame::of(s);
    cairo_surface_destroy(s);
    std::filesystem::remove(path);
    EXPECT_EQ(f.width, 200);
    EXPECT_EQ(f.height, 150);
    EXPECT_TRUE(near(f.at(15, 15), kRed));
    EXPECT_TRUE(near(f.at(5, 5), kBackground));
    // A path that cannot be written is reported through the return value, not by an exception.
    EXPECT_FALSE(Renderer::writePng(stage, "/nonexistent-dir/x.png"));
}

}  // namespace
