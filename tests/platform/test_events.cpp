/*
 * Feeds pointer, wheel and key input to a Stage and checks which display objects hear which
 * events, and in what order. A test builds a small tree of filled rectangles, adds it to the stage
 * of its own Runtime, and registers listeners that write into local variables. The coordinates it
 * then sends are stage coordinates. Listeners capture those locals by reference, so the input has
 * to be sent while they are in scope. What a listener throws comes back through the error hook,
 * which the fixture gathers in a list.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/display/dispatch.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

// x and y offset the drawing inside the shape and leave the shape's own position alone.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// The filled child is what gives the container something to hit, and it sits at the container's
// origin, so setPosition moves both. Hit tests expect the container as the answer, not the shape
// inside it.
std::shared_ptr<Container> panel(std::string name, double x, double y, double w, double h) {
    auto c = std::make_shared<Container>();
    c->setName(std::move(name));
    c->setPosition(x, y);
    c->addChild(box(0, 0, w, h));
    return c;
}

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        setErrorHook(
            [this](const std::string& ctx, const std::string& what) { errors.push_back(ctx + ": " + what); });
    }
    // The hook captures this fixture's address, so it has to go before the fixture is destroyed.
    void TearDown() override { setErrorHook(nullptr); }
    // The clock does not move between press and release; only rt.advanceClock puts time between
    // clicks.
    void click(Point p) {
        stage.pointerDown(p);
        stage.pointerUp(p);
    }
    Runtime rt;
    // Initialised from rt, so it must stay declared after it: members are built in declaration
    // order.
    Stage& stage = *rt.stage();
    std::vector<std::string> errors;
};

TEST_F(Events, HitTestPicksTheTopmostInteractiveObject) {
    auto back = panel("back", 0, 0, 200, 200);
    auto front = panel("front", 50, 50, 50, 50);
    stage.addChild(back);
    stage.addChild(front);
    // (60, 60) lies in both panels, and front wins because it was added last; (10, 10) lies in
    // back alone.
    EXPECT_EQ(stage.hitTarget({60, 60}), front);
    EXPECT_EQ(stage.hitTarget({10, 10}), back);
    EXPECT_EQ(stage.hitTarget({300, 300}), nullptr);

    front->setMouseEnabled(false);  // transparent: what lies beneath takes it
    EXPECT_EQ(stage.hitTarget({60, 60}), back);
    front->setMouseEnabled(true);
    front->setVisible(false);
    EXPECT_EQ(stage.hitTarget({60, 60}), back);
}

TEST_F(Events, MouseChildrenOffMakesTheContainerOneTarget) {
    auto card = panel("card", 0, 0, 100, 100);
    auto inner = panel("inner", 10, 10, 20, 20);
    // Added after the card's own fill, so inner lies above it at (15, 15).
    card->addChild(inner);
    stage.addChild(card);
    EXPECT_EQ(stage.hitTarget({15, 15}), inner);
    card->setMouseChildren(false);
    EXPECT_EQ(stage.hitTarget({15, 15}), card);
    // A container that takes no input itself still lets its children take it.
    card->setMouseChildren(true);
    card->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget({15, 15}), inner);
    // Only the card's own fill lies at (80, 80), and the card is switched off, so nothing is hit.
    EXPECT_EQ(stage.hitTarget({80, 80}), nullptr);
}

TEST_F(Events, HitAreaAndScrollRect) {
    auto b = std::make_shared<SimpleButton>();
    b->setUpState(box(0, 0, 10, 10));
    b->setHitTestState(box(0, 0, 100, 100));
    stage.addChild(b);
    EXPECT_EQ(stage.hitTarget({90, 90}), b);  // outside the look, inside the hit area

    auto view = panel("view", 200, 0, 400, 400);
    // Shows local x 100 to 150 and y 0 to 50 at the view's position, which is stage x 200 to 250.
    // Stage x 210 is local 110 and hits; stage x 260 would be local 160, past the window though
    // still inside the 400 wide fill.
    view->setScrollRect(Rect{100, 0, 50, 50});
    stage.addChild(view);
    EXPECT_EQ(stage.hitTarget({210, 10}), view);
    EXPECT_EQ(stage.hitTarget({260, 10}), nullptr);  // clipped away
}

TEST_F(Events, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto a = panel("a", 0, 0, 50, 50), b = panel("b", 100, 0, 50, 50);
    stage.addChild(a);
    stage.addChild(b);
    int clicksA = 0, clicksB = 0;
    a->addEventListener(EventType::Click, [&](Event&) { ++clicksA; });
    b->addEventListener(EventType::Click, [&](Event&) { ++clicksB; });
    click({10, 10});
    stage.pointerDown({10, 10});
    stage.pointerUp({110, 10});  // released elsewhere
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(Events, CaptureTargetBubbleOrderAndStopPropagation) {
    auto outer = panel("outer", 0, 0, 100, 100);
    auto inner = panel("inner", 0, 0, 50, 50);
    outer->addChild(inner);
    stage.addChild(outer);
    std::vector<std::string> seen;
    // The target stays the object that was clicked, even while the stage's own listener runs,
    // hence "stage-bubble:inner".
    stage.addEventListener(EventType::Click,
                           [&](Event& e) { seen.push_back("stage-bubble:" + e.target->name()); });
    outer->addEventListener(
        EventType::Click, [&](Event&) { seen.push_back("outer-capture"); }, true);
    outer->addEventListener(EventType::Click, [&](Event& e) {
        seen.push_back("outer-bubble");
        EXPECT_EQ(e.phase, EventPhase::Bubbling);
        EXPECT_NEAR(e.localX, 10, 1e-9);
    });
    inner->addEventListener(EventType::Click, [&](Event&) { seen.push_back("inner"); });
    click({10, 10});
    EXPECT_EQ(seen,
              (std::vector<std::string>{"outer-capture", "inner", "outer-bubble", "stage-bubble:inner"}));

    seen.clear();
    // This runs after the recording listener on the same object, so "inner" is still noted. The
    // capture pass is already over by then, and only the bubbling to outer and the stage is cut
    // off.
    inner->addEventListener(EventType::Click, [&](Event& e) { e.stopPropagation(); });
    click({10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"outer-capture", "inner"}));
}

TEST_F(Events, PathIsFixedWhenDispatchStarts) {
    auto outer = panel("outer", 0, 0, 100, 100);
    auto inner = panel("inner", 0, 0, 50, 50);
    outer->addChild(inner);
    stage.addChild(outer);
    bool outerSaw = false;
    // The click closes the screen that holds the button; its parent still hears it.
    inner->addEventListener(EventType::Click, [&](Event&) { outer->removeChildren(); });
    outer->addEventListener(EventType::Click, [&](Event&) { outerSaw = true; });
    click({10, 10});
    EXPECT_TRUE(outerSaw);
    EXPECT_EQ(inner->parent(), nullptr);
}

TEST_F(Events, RollOverAndOutFollowThePointer) {
    auto outer = panel("outer", 0, 0, 100, 100);
    auto inner = panel("inner", 0, 0, 50, 50);
    outer->addChild(inner);
    stage.addChild(outer);
    std::vector<std::string> seen;
    for (auto& o : {outer, inner}) {
        // A copy for each object, as the listeners run after the loop has ended.
        auto n = o->name();
        o->addEventListener(EventType::RollOver, [&seen, n](Event&) { seen.push_back("over:" + n); });
        o->addEventListener(EventType::RollOut, [&seen, n](Event&) { seen.push_back("out:" + n); });
    }
    // The first point is inside both panels, so outer is entered before inner. At (80, 80) only
    // inner is left, since outer still holds the pointer, and (500, 500) leaves outer too.
    stage.pointerMove({10, 10});
    stage.pointerMove({80, 80});
    stage.pointerMove({500, 500});
    EXPECT_EQ(seen, (std::vector<std::string>{"over:outer", "over:inner", "out:inner", "out:outer"}));
}

TEST_F(Events, DoubleClickWithinTheWindowOnly) {
    auto a = panel("a", 0, 0, 50, 50);
    a->setDoubleClickEnabled(true);
    stage.addChild(a);
    int doubles = 0;
    a->addEventListener(EventType::DoubleClick, [&](Event&) { ++doubles; });
    // The clicks fall at 0, 200, 400 and 401 + DOUBLE_CLICK_MS. The second pairs with the first;
    // the third is close enough to the second but that pair is used up; the fourth comes too late
    // for the third.
    click({5, 5});
    rt.advanceClock(200);
    click({5, 5});
    EXPECT_EQ(doubles, 1);
    rt.advanceClock(200);
    click({5, 5});  // a third click starts a new pair
    rt.advanceClock(Stage::DOUBLE_CLICK_MS + 1);
    click({5, 5});
    EXPECT_EQ(doubles, 1);
}

TEST_F(Events, WheelAndKeysReachTheStage) {
    auto a = panel("a", 0, 0, 50, 50);
    stage.addChild(a);
    int wheel = 0;
    std::vector<uint32_t> keys;
    a->addEventListener(EventType::MouseWheel, [&](Event& e) { wheel += e.delta; });
    stage.addEventListener(EventType::KeyDown, [&](Event& e) { keys.push_back(e.keyCode); });
    stage.wheel({5, 5}, -3);
    EXPECT_EQ(wheel, -3);
    click({5, 5});  // focus moves to a; keys bubble from it to the stage
    stage.keyDown(Key::SPACE, ' ');
    // With the focus taken off a, the next key must still reach the stage's listener.
    stage.resetFocus();
    stage.keyDown(Key::MENU);
    EXPECT_EQ(keys, (std::vector<uint32_t>{Key::SPACE, Key::MENU}));
}

TEST_F(Events, AThrowingHandlerIsReportedAndTheRestRuns) {
    auto a = panel("a", 0, 0, 50, 50);
    stage.addChild(a);
    int after = 0;
    a->addEventListener(EventType::Click, [](Event&) { throw std::runtime_error("boom"); });
    a->addEventListener(EventType::Click, [&](Event&) { ++after; });
    stage.addEventListener(EventType::Click, [&](Event&) { ++after; });
    click({5, 5});
    // One count comes from the second listener on a, the other from the stage as the click
    // bubbles.
    EXPECT_EQ(after, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "click: boom");
}

TEST_F(Events, RemovedListenersDoNotRunEvenMidDispatch) {
    auto a = panel("a", 0, 0, 50, 50);
    stage.addChild(a);
    int second = 0;
    // Captured by reference, because the first listener is registered before the id it removes
    // exists; it is read only when the click runs.
    ListenerId id2 = 0;
    a->addEventListener(EventType::Click, [&](Event&) { a->removeEventListener(id2); });
    id2 = a->addEventListener(EventType::Click, [&](Event&) { ++second; });
    click({5, 5});
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(a->hasEventListener(EventType::MouseDown));
}

}  // namespace
