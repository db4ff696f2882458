/*
 * Drives a runtime by hand, frame by frame or by moving its virtual clock, and checks what runs
 * when: timers, frame listeners, posted work and clips. No real time passes, so frame numbers and
 * milliseconds can be compared exactly. Exceptions and reported errors go through a hook into a
 * list in the fixture, which lets a test check that a failure was noted and that the rest still
 * ran. Clips on the stage are advanced by the same ticks, so their tests count frames from the
 * moment they are added.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/display/clip.h"
#include "platform/display/dispatch.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setErrorHook(
            [this](const std::string& ctx, const std::string& what) { errors.push_back(ctx + ": " + what); });
    }
    // The hook holds a pointer to this fixture, so it must be cleared before the fixture and its
    // error list are destroyed.
    void TearDown() override { setErrorHook(nullptr); }
    Runtime rt;
    std::vector<std::string> errors;
};

TEST_F(RuntimeTest, FramesRunAtThirtyPerSecondOnTheVirtualClock) {
    rt.step(30);
    EXPECT_EQ(rt.frameCount(), 30);
    EXPECT_EQ(rt.millis(), 1000);
    rt.step(3);
    // 33 frames make exactly 1100 ms. A frame rounded to 33 ms would give 1089, so this also
    // checks that the thirds of a millisecond are not lost.
    EXPECT_EQ(rt.millis(), 1100);
}

TEST_F(RuntimeTest, TimersFireInDueOrderAndRepeat) {
    std::vector<std::string> fired;
    rt.startTimer(500, [&] { fired.push_back("lock"); });
    rt.startTimer(
        100, [&] { fired.push_back("tick"); }, 3);
    TimerId cancelled = rt.startTimer(50, [&] { fired.push_back("never"); });
    rt.startTimer(300, [&] { fired.push_back("same-time-first"); });
    rt.cancelTimer(cancelled);
    // At 250 the ticks due at 100 and 200 have run. The third is due at 300 together with another
    // timer, and the tick, started earlier, is expected first.
    rt.advanceClock(250);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick"}));
    rt.advanceClock(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick", "tick", "same-time-first", "lock"}));
    EXPECT_EQ(rt.activeTimers(), 0u);
    EXPECT_EQ(rt.millis(), 1250);
}

TEST_F(RuntimeTest, ATimerSeesTheClockAtItsDueTime) {
    int64_t seen = -1;
    rt.startTimer(4000, [&] { seen = rt.millis(); });
    // The clock jumps in one call, yet the callback must read 4000 and not 10000, so time has to
    // stop at each due time on the way.
    rt.advanceClock(10000);
    EXPECT_EQ(seen, 4000);
}

TEST_F(RuntimeTest, EnterFrameListenersRunInRegistrationOrderAndFailuresAreContained) {
    auto a = std::make_shared<Container>(), b = std::make_shared<Container>();
    std::vector<std::string> order;
    b->addEventListener(EventType::EnterFrame, [&](Event&) { order.push_back("b"); });
    // The throwing listener is registered before another on the same object, so an "a" in the
    // result shows that a failure does not end that object's own list either.
    a->addEventListener(EventType::EnterFrame, [&](Event&) { throw std::runtime_error("bad frame"); });
    a->addEventListener(EventType::EnterFrame, [&](Event&) { order.push_back("a"); });
    rt.tick();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"enterFrame: bad frame"}));
}

TEST_F(RuntimeTest, CallbacksHoldOnlyWeakReferences) {
    int calls = 0;
    auto target = std::make_shared<Container>();
    rt.startTimer(10, weakCall(target, [&](Container&) { ++calls; }));
    auto frameOwner = std::make_shared<Container>();
    frameOwner->addEventListener(EventType::EnterFrame, [&](Event&) { ++calls; });
    std::weak_ptr<Container> gone = target;
    // The timer is still pending when its target dies; expiry proves that weakCall() did not keep
    // it alive. Two frames last about 67 ms, well past the 10 ms due time.
    target.reset();
    frameOwner.reset();
    EXPECT_TRUE(gone.expired());
    rt.step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(RuntimeTest, MainThreadWorkRunsAtTheNextFrame) {
    int ran = 0;
    postToMainThread([&] { ++ran; });
    // Posted second, this one throws during the tick; the error reaches the hook instead of
    // leaving tick().
    postToMainThread([] { throw std::runtime_error("late"); });
    EXPECT_EQ(ran, 0);
    rt.tick();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RuntimeTest, OnlyOneRuntimeAtATime) {
    // The fixture already holds a runtime, so constructing another must throw.
    EXPECT_THROW(Runtime second, std::logic_error);
}

// ---- clips -----------------------------------------------------------------------

std::shared_ptr<Clip> fade() {
    // A label opens a section that lasts until the next label: frames 16 to 19 belong to
    // "midpoint". The stop frame at the end keeps the clip from looping.
    auto c = std::make_shared<Clip>();
    c->setTotalFrames(40);
    c->addLabel("start", 1);
    c->addLabel("lightStart", 8);
    c->addLabel("midpoint", 16);
    c->addLabel("lightEnd", 20);
    c->addLabel("end", 40);
    c->addStopFrame(40);
    return c;
}

TEST_F(RuntimeTest, ClipLabelsSectionsAndStops) {
    auto c = fade();
    rt.stage()->addChild(c);
    c->gotoAndPlay("midpoint");
    EXPECT_EQ(c->currentFrame(), 16);
    EXPECT_EQ(c->currentFrameLabel(), "midpoint");
    rt.tick();
    EXPECT_EQ(c->currentFrame(), 17);
    EXPECT_EQ(c->currentLabel(), "midpoint");  // still in its section
    EXPECT_EQ(c->currentFrameLabel(), "");
    // Thirty steps from 17 would lead to 47, so the clip has to halt at 40 and neither wrap round
    // nor run on.
    rt.step(30);
    EXPECT_EQ(c->currentFrame(), 40);  // rests at the stop
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->currentFrameLabel(), "end");

    c->gotoAndStop("lightStart");
    rt.step(3);
    EXPECT_EQ(c->currentFrame(), 8);
    c->gotoAndStop("nowhere");  // reported; stays put
    EXPECT_EQ(c->currentFrame(), 8);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(c->frameOf("lightEnd"), 20);
    EXPECT_EQ(c->frameOf("nowhere"), -1);
}

TEST_F(RuntimeTest, ClipsLoopWithoutAStopAndOffStageClipsWait) {
    auto c = std::make_shared<Clip>();
    c->setTotalFrames(3);
    rt.step(5);
    EXPECT_EQ(c->currentFrame(), 1);  // not on the stage
    rt.stage()->addChild(c);
    rt.step(3);
    EXPECT_EQ(c->currentFrame(), 1);  // 2, 3, then back to 1
}

// Each frame finds the clips below parts of the stage that did not change
// from what it found before: a clip put deep into a still part, or inside a
// button's look, plays from the next frame, and one taken out stops.
TEST_F(RuntimeTest, ClipsComingAndGoingDeepInAStillStageAreFound) {
    auto still = std::make_shared<Container>(), deep = std::make_shared<Container>();
    still->addChild(deep);
    rt.stage()->addChild(still);
    auto first = fade();
    deep->addChild(first);
    rt.step(3);
    // A new clip stands at frame 1, so three ticks bring it to 4. Later, the second clip's 3 after
    // two ticks shows that it was found without losing a frame.
    EXPECT_EQ(first->currentFrame(), 4);
    auto second = fade();
    auto look = std::make_shared<Container>();
    auto button = std::make_shared<SimpleButton>();
    button->setUpState(look);
    deep->addChild(button);
    rt.step(2);
    look->addChild(second);
    rt.step(2);
    EXPECT_EQ(second->currentFrame(), 3);
    EXPECT_EQ(first->currentFrame(), 8);
    deep->removeChild(first.get());
    rt.step(2);
    EXPECT_EQ(first->currentFrame(), 8);
    EXPECT_EQ(second->currentFrame(), 5);
}

TEST_F(RuntimeTest, FrameScriptsRunOnEnteringTheirFrame) {
    auto c = fade();
    rt.stage()->addChild(c);
    int hits = 0;
    c->addFrameScript(3, [&] {
        ++hits;
        c->stop();
    });
    // The frame is reached on the second step; the three left over must neither move the stopped
    // clip nor run the script again.
    rt.step(5);
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_EQ(hits, 1);
}

TEST_F(RuntimeTest, TimelineChildrenComeAndGoAndCodeChildrenStay) {
    auto clip = std::make_shared<Clip>();
    clip->setTotalFrames(10);
    auto early = std::make_shared<Container>(), late = std::make_shared<Container>(),
         always = std::make_shared<Container>();
    early->setName("early");
    late->setName("late");
    always->setName("always");
    // The first keyframe tweens towards the second. Frame 3 is (3 - 1) / (5 - 1) = 0.5 of the way,
    // so x is 20 and alpha 0.5.
    Clip::Keyframe k1{1, Matrix::translation(0, 0), 1, true}, k2{5, Matrix::translation(40, 0), 0, false};
    clip->addTimelineChild({always, 1, 10, {k1, k2}});
    clip->addTimelineChild({early, 1, 4, {}});
    clip->addTimelineChild({late, 5, 10, {}});
    auto byCode = std::make_shared<Container>();
    clip->addChild(byCode);
    rt.stage()->addChild(clip);

    EXPECT_EQ(clip->getChildByName("early"), early);
    EXPECT_EQ(clip->getChildByName("late"), nullptr);
    rt.step(2);  // frame 3: halfway through the tween
    EXPECT_NEAR(always->x(), 20, 1e-9);
    EXPECT_NEAR(always->alpha(), 0.5, 1e-9);
    always->setName("edited");  // code edits survive the frames
    rt.step(2);                 // frame 5
    EXPECT_EQ(clip->getChildByName("early"), nullptr);
    EXPECT_EQ(clip->getChildAt(1), late);  // at its depth, under the code child
    EXPECT_EQ(clip->getChildAt(2), byCode);
    EXPECT_EQ(clip->getChildByName("edited"), always);
    EXPECT_NEAR(always->x(), 40, 1e-9);

    // A timeline child that code replaces hands its slot over.
    auto wrapper = std::make_shared<Container>();
    // The replacement takes over the name and the frame range 5 to 10: it is absent at frame 1 and
    // back at 6, while the old child stays out.
    clip->replaceChild(late.get(), wrapper);
    EXPECT_EQ(wrapper->name(), "late");
    clip->gotoAndStop(1);
    EXPECT_EQ(wrapper->parent(), nullptr);
    clip->gotoAndStop(6);
    EXPECT_EQ(wrapper->parent(), clip);
    EXPECT_EQ(late->parent(), nullptr);

    // One that code takes away stays away.
    clip->removeChild(always.get());
    // Frame 7 lies within the removed child's range of 1 to 10, so only the removal by code can
    // keep it away.
    clip->gotoAndStop(7);
    EXPECT_EQ(always->parent(), nullptr);
    EXPECT_EQ(byCode->parent(), clip);
}

}  // namespace
