/*
 * Exercises the display objects on a headless stage: the child tree, coordinate conversion, stage
 * events, buttons, text fields and bitmaps. Each test builds a small tree, attaches it to the
 * stage of the fixture's Runtime where events or pointer input matter, and checks the resulting
 * state. Input goes in through the stage's pointer, text and key methods, which find the object
 * concerned. The last tests watch revision counters that move when pixels or display properties
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

// The rectangle is drawn at x, y in the shape's own coordinates; the shape itself is not moved.
std::shared_ptr<Shape> box(double x, double y, double w, double h, std::string name = "") {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->setName(std::move(name));
    return s;
}

std::shared_ptr<Container> named(std::string name) {
    auto c = std::make_shared<Container>();
    c->setName(std::move(name));
    return c;
}

class DisplayTree : public ::testing::Test {
protected:
    Runtime rt;
    // Declared after rt because members are initialised in order and this reference is taken from
    // it.
    Stage& stage = *rt.stage();
};

TEST_F(DisplayTree, ChildOrderAddRaiseRemoveAndMove) {
    auto a = named("a"), b = named("b"), c = named("c");
    auto p = named("p"), q = named("q");
    p->addChild(a);
    p->addChild(b);
    // Inserting at 0 shifts the others up, so the order is now c, a, b.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->getChildIndex(c.get()), 0);
    EXPECT_EQ(p->getChildIndex(b.get()), 2);

    p->addChild(c);  // already a child: raised to the top
    EXPECT_EQ(p->getChildIndex(c.get()), 2);
    EXPECT_EQ(p->numChildren(), 3);

    q->addChild(a);  // moved from p
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(a->parent(), q);
    EXPECT_EQ(p->getChildIndex(a.get()), -1);

    // With a gone the order was b, c; this makes it c, b.
    p->setChildIndex(c.get(), 0);
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(p->removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    // Removing an object that is no longer a child returns null, so a repeated removal does no
    // harm.
    EXPECT_EQ(p->removeChild(b.get()), nullptr);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
    EXPECT_EQ(p->getChildAt(5), nullptr);
}

TEST_F(DisplayTree, RefusesCyclesAndSelf) {
    auto p = named("p"), c = named("c");
    p->addChild(c);
    // p already holds c, so accepting this would close a loop in the tree. Both this call and the
    // next are ignored without an error.
    c->addChild(p);
    c->addChild(c);
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(DisplayTree, NamedChildrenAndPaths) {
    auto root = named("root"), inner = named("inner"), first = named("dup"), second = named("dup");
    root->addChild(inner);
    inner->addChild(first);
    inner->addChild(second);
    EXPECT_EQ(root->getChildByName("inner"), inner);
    EXPECT_EQ(root->byPath("inner.dup"), first);  // first of repeated names
    EXPECT_EQ(root->byPath("inner.missing"), nullptr);
    EXPECT_EQ(root->byPath("nothing.dup"), nullptr);

    // Paths enter a button through the look it shows.
    auto button = std::make_shared<SimpleButton>();
    button->setName("button");
    auto up = named("upLook");
    auto caption = std::make_shared<TextField>();
    caption->setName("caption");
    up->addChild(caption);
    button->setUpState(up);
    root->addChild(button);
    // The path does not mention "upLook": the step after the button's name is looked up among the
    // children of its shown look.
    EXPECT_EQ(root->byPath("button.caption"), caption);
    EXPECT_EQ(root->child<TextField>("button.caption"), caption);
    EXPECT_EQ(root->child<Container>("button.caption"), nullptr);  // wrong kind
}

TEST_F(DisplayTree, CoordinatesAndBounds) {
    auto outer = named("outer");
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto inner = named("inner");
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    stage.addChild(outer);

    // Traced from the inside out: (5, 0) turned by 90 degrees is (0, 5), the inner position makes
    // it (10, 5), the outer scale (20, 10) and the outer position (120, 60).
    Point g = inner->localToGlobal({5, 0});
    EXPECT_NEAR(g.x, 120, 1e-9);
    EXPECT_NEAR(g.y, 60, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    auto s = box(0, 0, 20, 10);
    inner->addChild(s);
    Rect own = inner->getBounds(inner.get());
    EXPECT_EQ(own, (Rect{0, 0, 20, 10}));
    // The turn maps (x, y) to (-y, x), so the 20 by 10 box covers x from -10 to 0 and y from 0 to
    // 20. The inner position then shifts x to 0 to 10.
    Rect inOuter = inner->getBounds(outer.get());  // rotated a quarter turn
    EXPECT_NEAR(inOuter.x, 0, 1e-9);
    EXPECT_NEAR(inOuter.width, 10, 1e-9);
    EXPECT_NEAR(inOuter.height, 20, 1e-9);
    // A null target asks for global coordinates, where the outer scale doubles 10 by 20 to 20 by
    // 40.
    Rect global = inner->getBounds(nullptr);
    EXPECT_NEAR(global.width, 20, 1e-9);
    EXPECT_NEAR(global.height, 40, 1e-9);

    // Invisible children do not count.
    auto hidden = box(500, 500, 10, 10);
    hidden->setVisible(false);
    inner->addChild(hidden);
    EXPECT_EQ(inner->getBounds(inner.get()), (Rect{0, 0, 20, 10}));

    // Setting a width works through the scale: 20 wanted over 10 of unscaled content gives 2, the
    // scale it already had.
    outer->setWidth(20);  // the content is 10 wide after the quarter turn
    EXPECT_NEAR(outer->scaleX(), 2, 1e-9);
}

TEST_F(DisplayTree, MatrixRoundTripsThroughComponents) {
    struct Case {
        double sx, sy, rot;
    } cases[] = {{1, 1, 0}, {2, 0.5, 30}, {1, -1, 0}, {3, 3, -120}};
    for (auto c : cases) {
        auto o = named("o");
        o->setPosition(7, -3);
        o->setScaleX(c.sx);
        o->setScaleY(c.sy);
        o->setRotation(c.rot);
        Matrix m = o->matrix();
        auto p = named("p");
        p->setMatrix(m);
        // Matrices are compared rather than scales and rotation, because a mirrored matrix has
        // more than one such split: scale (1, -1) unturned equals scale (-1, 1) turned by 180
        // degrees.
        Matrix n = p->matrix();
        EXPECT_NEAR(n.a, m.a, 1e-9);
        EXPECT_NEAR(n.b, m.b, 1e-9);
        EXPECT_NEAR(n.c, m.c, 1e-9);
        EXPECT_NEAR(n.d, m.d, 1e-9);
        EXPECT_NEAR(n.tx, 7, 1e-9);
    }
}

TEST_F(DisplayTree, StageEventsOnAttachAndDetach) {
    auto p = named("p"), c = named("c");
    p->addChild(c);
    int added = 0, removed = 0;
    // The listeners sit on the grandchild, so the counts show that attaching or detaching p is
    // announced to its whole subtree.
    c->addEventListener(EventType::AddedToStage, [&](Event&) { ++added; });
    c->addEventListener(EventType::RemovedFromStage, [&](Event&) { ++removed; });
    EXPECT_FALSE(c->onStage());
    stage.addChild(p);
    EXPECT_TRUE(c->onStage());
    EXPECT_EQ(added, 1);
    auto other = named("other");
    stage.addChild(other);
    other->addChild(p);  // moving within the stage is not leaving it
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 0);
    p->removeFromParent();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(c->onStage());

    // An ancestor listening in the capture phase hears each object of the
    // subtree, itself included, with the object as the target.
    std::vector<std::string> heard;
    other->addEventListener(
        EventType::AddedToStage,
        [&](Event& e) {
            EXPECT_EQ(e.phase, EventPhase::Capturing);
            heard.push_back(e.target->name());
        },
        true);
    other->removeFromParent();
    other->addChild(p);
    EXPECT_TRUE(heard.empty()) << "joining no stage: nothing heard";
    stage.addChild(other);
    // The parent is announced before its child. The event for "other" itself is missing because
    // there it is the target, and its capture listener hears only events aimed further down.
    EXPECT_EQ(heard, (std::vector<std::string>{"p", "c"}));
    EXPECT_EQ(added, 2);
    // Off the stage again before the counters go out of scope.
    other->removeFromParent();
    EXPECT_EQ(removed, 2);
}

TEST_F(DisplayTree, PrepareHooksRunBeforeHitTestsAndNeverWithinThemselves) {
    int runs = 0;
    Stage::PrepareHookId id = 0;
    // Both calls inside the hook would normally run the hooks again and recurse without end. The
    // count shows one run for each outer call, whether that is a hit test or a direct prepare.
    id = stage.addPrepareHook([&] {
        ++runs;
        stage.prepare();  // a hook that prepares does nothing more
        stage.hitTarget({1, 1});
    });
    stage.hitTarget({5, 5});
    EXPECT_EQ(runs, 1);
    stage.prepare();
    EXPECT_EQ(runs, 2);
    stage.removePrepareHook(id);
    stage.prepare();
    EXPECT_EQ(runs, 2);
}

TEST_F(DisplayTree, ReplaceChildKeepsIndexAndName) {
    auto p = named("p");
    auto a = named("a"), old = named("target"), z = named("z");
    p->addChild(a);
    p->addChild(old);
    p->addChild(z);
    auto repl = named("whatever");
    // The replacement takes over the name as well as the index, so "whatever" is lost and lookups
    // by the old name find the new object.
    p->replaceChild(old.get(), repl);
    EXPECT_EQ(p->getChildIndex(repl.get()), 1);
    EXPECT_EQ(p->getChildByName("target"), repl);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(p->numChildren(), 3);
}

TEST_F(DisplayTree, ButtonShowsLookForPointerState) {
    auto b = std::make_shared<SimpleButton>();
    auto up = box(0, 0, 100, 40, "up"), over = box(0, 0, 100, 40, "over"), down = box(0, 0, 100, 40, "down");
    b->setUpState(up);
    b->setOverState(over);
    b->setDownState(down);
    b->setHitTestState(box(0, 0, 100, 40));
    // With the hit area of 100 by 40, the button covers x from 100 to 200 and y from 100 to 140.
    // The pointer at (150, 120) is inside and (10, 10) is outside.
    b->setPosition(100, 100);
    stage.addChild(b);
    EXPECT_EQ(b->shownLook(), up);
    EXPECT_EQ(up->parentObject(), b);

    stage.pointerMove({150, 120});
    EXPECT_EQ(b->shownLook(), over);
    // Only the look being shown has the button as its parent object; switching looks releases the
    // previous one.
    EXPECT_EQ(up->parentObject(), nullptr);
    stage.pointerDown({150, 120});
    EXPECT_EQ(b->shownLook(), down);
    stage.pointerUp({150, 120});
    // The pointer is still over the button after the release, so it returns to the over look
    // rather than the up look.
    EXPECT_EQ(b->shownLook(), over);
    stage.pointerMove({10, 10});
    EXPECT_EQ(b->shownLook(), up);

    b->setEnabled(false);
    stage.pointerMove({150, 120});
    EXPECT_EQ(b->shownLook(), up);  // a disabled button keeps its up look

    // A look taken away by other code leaves the button.
    auto holder = named("holder");
    // Adding the look elsewhere moves it, as with any child, and the button is left showing
    // nothing until its state changes.
    holder->addChild(up);
    EXPECT_EQ(b->shownLook(), nullptr);
    EXPECT_EQ(up->parent(), holder);
}

TEST_F(DisplayTree, TextFieldHtmlAndPlainRoundTrip) {
    TextField f;
    f.setHtmlText("<b>Bold</b> &amp; <font color=\"#ff0000\">red</font><br>next &lt;3 &#233;");
    EXPECT_TRUE(f.isHtml());
    // Entities are decoded, with 233 becoming the two UTF-8 bytes of an accented e, and the line
    // break tag becomes a newline.
    EXPECT_EQ(f.text(), "Bold & red\nnext <3 \xC3\xA9");
    EXPECT_EQ(f.pangoMarkup(),
              "<b>Bold</b> &amp; <span foreground=\"#ff0000\">red</span>\nnext &lt;3 \xC3\xA9");
    // Plain text is taken literally, so the tag-like part stays as characters and htmlText has to
    // escape it.
    f.setText("a<b>\nc");
    EXPECT_FALSE(f.isHtml());
    EXPECT_EQ(f.htmlText(), "a&lt;b&gt;<br>c");
    f.setHtmlText("<p align=\"center\">one</p><p>two</p>");
    // A paragraph end gives a newline only between paragraphs, not after the last one.
    EXPECT_EQ(f.text(), "one\ntwo");
    EXPECT_EQ(f.effectiveAlign(), TextFormat::Align::Center);
    // A later paragraph aligned right keeps its side with a tab stop at the
    // right edge; the field's own alignment is its first paragraph's.
    f.setHtmlText("<p align=\"left\">Dear all,</p><br><p align=\"right\">Ann</p>");
    EXPECT_EQ(f.effectiveAlign(), TextFormat::Align::Left);
    // One newline ends the first paragraph and the other comes from the break tag. The tab used
    // for alignment appears only in the markup, never in the text.
    EXPECT_EQ(f.text(), "Dear all,\n\nAnn");
    EXPECT_EQ(f.pangoMarkup(), "Dear all,\n\n\tAnn");
    f.setHtmlText("<p align=\"right\">one</p><p align=\"right\">two</p>");
    // Here the first paragraph is aligned right too, so the field's own alignment covers both and
    // no tab is needed.
    EXPECT_EQ(f.pangoMarkup(), "one\ntwo");
    // Colours that are not plain hex never reach the markup.
    f.setHtmlText("<font color=\"red\\\" weight='bold\">x</font>");
    EXPECT_EQ(f.pangoMarkup(), "<span>x</span>");
}

TEST_F(DisplayTree, InputFieldKeepsLimits) {
    struct Case {
        // An empty string allows everything printable. A leading caret means all but the
        // characters listed, and a later one takes characters out again, so "a-z^m" accepts z but
        // not m. A hyphen at the end is a plain hyphen.
        std::string restrict;
        // Zero means no limit. The count is in characters, not bytes: six two-byte letters with a
        // limit of 5 leave five letters, which are ten bytes.
        int maxChars;
        std::string typed;
        std::string expected;
    } cases[] = {
        {"", 0, "Hello, World", "Hello, World"},
        {"a-zA-Z .'-", 25, "O'Neil-Smith 3rd!", "O'Neil-Smith rd"},
        {"0-9", 3, "12345", "123"},
        {"^0-9", 0, "a1b2", "ab"},
        {"a-z^m", 0, "amz", "az"},
        {"", 5, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"", 0, "tab\there\x01", "tabhere"},
    };
    for (auto& c : cases) {
        auto f = std::make_shared<TextField>();
        f->setType(TextField::Type::Input);
        f->setRestrict(c.restrict);
        f->setMaxChars(c.maxChars);
        // Characters that are not allowed are dropped one by one and the rest is kept, so "3rd!"
        // becomes "rd". Control characters such as tab go even without a restriction.
        f->insertTyped(c.typed);
        EXPECT_EQ(f->text(), c.expected) << c.restrict << " / " << c.typed;
    }
}

TEST_F(DisplayTree, TypingReachesOnlyTheFocusedInputField) {
    auto f = std::make_shared<TextField>();
    f->setType(TextField::Type::Input);
    // Gives the empty field an area at the origin, so that the press at (10, 10) lands on it and
    // moves the focus there.
    f->setBoxSize(200, 30);
    f->setMaxChars(4);
    stage.addChild(f);
    int changes = 0;
    f->addEventListener(EventType::Change, [&](Event&) { ++changes; });
    stage.textInput("ignored");  // nothing focused yet
    stage.pointerDown({10, 10});
    stage.pointerUp({10, 10});
    EXPECT_EQ(stage.focus(), f);
    stage.textInput("abcdef");
    stage.keyDown(Key::BACKSPACE);
    // The limit of 4 cuts the typed text to "abcd" and the backspace takes the d. Each input call
    // sends one Change, not one per character, which makes two.
    EXPECT_EQ(f->text(), "abc");
    EXPECT_EQ(changes, 2);
    stage.resetFocus();
    stage.textInput("z");
    EXPECT_EQ(f->text(), "abc");
}

TEST_F(DisplayTree, BitmapsShareOneBitmapData) {
    auto data = std::make_shared<BitmapData>(8, 4, true, 0xFF00FF00);
    auto a = std::make_shared<Bitmap>(data), b = std::make_shared<Bitmap>(data);
    EXPECT_EQ(a->getBounds(a.get()), (Rect{0, 0, 8, 4}));
    EXPECT_EQ(data->getPixel32(1, 1), 0xFF00FF00u);
    data->dispose();
    EXPECT_TRUE(b->bitmapData()->disposed());
    // Disposing empties the data for both bitmaps at once; afterwards bounds are empty and pixel
    // reads give 0 instead of failing.
    EXPECT_TRUE(a->getBounds(a.get()).empty());
    EXPECT_EQ(data->getPixel32(1, 1), 0u);
}

// Pixels drawn before any Bitmap shows them are new pictures, not changes of
// what is shown; drawn while one does (or did), they are.
TEST_F(DisplayTree, OnlyPixelsABitmapShowsMoveTheShownRevision) {
    auto fresh = std::make_shared<BitmapData>(4, 4);
    // Read after the data is created, so that only the fill below can account for a difference.
    uint64_t shown = shownBitmapDataRevision(), any = bitmapDataRevision();
    fresh->fillRect({0, 0, 2, 2}, 0xFFFF0000);
    EXPECT_GT(bitmapDataRevision(), any);
    EXPECT_EQ(shownBitmapDataRevision(), shown);
    auto a = std::make_shared<Bitmap>(fresh);
    fresh->fillRect({0, 0, 2, 2}, 0xFF00FF00);
    EXPECT_EQ(shownBitmapDataRevision(), fresh->revision());
    auto other = std::make_shared<BitmapData>(4, 4);
    a->setBitmapData(other);
    // Read again after the switch, so that a move caused by setBitmapData itself cannot be
    // mistaken for the effect of dispose.
    shown = shownBitmapDataRevision();
    other->dispose();
    EXPECT_GT(shownBitmapDataRevision(), shown);
}

TEST_F(DisplayTree, ChangesMoveTheRevision) {
    auto o = named("o");
    uint64_t r0 = displayRevision();
    // A new object already has x at 0, so setting the same value must leave the counter alone. The
    // object is on no stage, yet a real change still moves it.
    o->setX(0);  // no change
    EXPECT_EQ(displayRevision(), r0);
    o->setX(3);
    EXPECT_GT(displayRevision(), r0);
}

}  // namespace
