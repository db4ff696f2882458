/*
 * Tests the button that takes the place of an art button on a screen, and the bitmap helpers used
 * beside it. ArtFixture builds a small screen, replaceButton() swaps the art for a live button,
 * and pointer events sent through the stage drive its looks, its lock and its action. The look on
 * display is child 0 of the button's container, so the tests compare that child with the art's own
 * states. Time moves only when a test ticks the runtime or advances its clock.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/game/sound/SoundSynth.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/VanticButton.h"
#include "platform/display/clip.h"
#include "platform/display/dispatch.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "platform/services/null_audio.h"
#include "platform/services/runtime.h"
#include "platform/services/sound.h"

using namespace haldrune;
using namespace platform;

namespace {

// One button look: a filled box of 100 by 40, which gives it an area, and a text field to take the
// caption. The name lets a test tell which look is showing.
std::shared_ptr<Container> look(const std::string& name, const std::string& caption = "") {
    auto c = std::make_shared<Container>();
    c->setName(name);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, 100, 40);
    c->addChild(s);
    auto t = std::make_shared<TextField>();
    t->setName("caption");
    t->setText(caption);
    c->addChild(t);
    return c;
}

// A screen clip holding an art button between two other children.
struct ArtFixture {
    std::shared_ptr<Clip> screen = std::make_shared<Clip>();
    std::shared_ptr<SimpleButton> art = std::make_shared<SimpleButton>();
    // The art gets index 1 and covers x 200 to 300 and y 100 to 140, so {250, 120} hits it and {5,
    // 5} misses. The screen is not on the stage yet; a test that sends pointer events has to add
    // it.
    ArtFixture() {
        screen->setName("screen");
        auto before = std::make_shared<Container>();
        before->setName("before");
        screen->addChild(before);
        art->setName("okayButton");
        art->setUpState(look("up"));
        art->setOverState(look("over"));
        art->setDownState(look("down"));
        // The area that takes the pointer is a separate shape, the same size as the looks, so
        // changing looks doesn't change what can be hit.
        auto hit = std::make_shared<Shape>();
        hit->graphics().beginFill(0);
        hit->graphics().drawRect(0, 0, 100, 40);
        art->setHitTestState(hit);
        art->setPosition(200, 100);
        screen->addChild(art);
        auto after = std::make_shared<Container>();
        after->setName("after");
        screen->addChild(after);
    }
};

class VanticButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::reset();
        Utils::reset();
        // Errors are expected in some tests, so the hook swallows them; TearDown() takes it out
        // again.
        setErrorHook([](const std::string&, const std::string&) {});
    }
    void TearDown() override {
        // One test installs an audio backend whose clock reads this object's runtime, so the sound
        // state is reset before the object goes.
        Sound::reset();
        SoundPlayer::reset();
        setErrorHook(nullptr);
        Utils::reset();
        Config::reset();
    }
    // The move comes first, as it does with a real pointer, so the button is already in its over
    // state when the press arrives.
    void click(Point p) {
        rt.stage()->pointerMove(p);
        rt.stage()->pointerDown(p);
        rt.stage()->pointerUp(p);
    }
    Runtime rt;
};

TEST_F(VanticButtonTest, TakesTheArtsPlaceAndName) {
    ArtFixture f;
    auto b = VanticButton::replaceButton(f.art, nullptr, std::string("OKAY"));
    ASSERT_TRUE(b);
    EXPECT_EQ(f.screen->getChildByName("okayButton"), b);
    EXPECT_EQ(f.screen->getChildIndex(b.get()), 1);
    // The art leaves the screen but stays alive in originalButton, because the new button goes on
    // showing its looks.
    EXPECT_EQ(f.art->parent(), nullptr);
    EXPECT_EQ(b->x(), 200);
    EXPECT_EQ(b->originalButton, f.art);
    // The caption went into every look, and the look shown is the art's own object.
    for (auto& l : {f.art->upState(), f.art->overState(), f.art->downState()})
        EXPECT_EQ(std::static_pointer_cast<Container>(l)->child<TextField>("caption")->text(), "OKAY");
    EXPECT_EQ(b->container->getChildAt(0), f.art->upState());
    // Without art there is nothing to replace: the result is null and the log tells of it.
    EXPECT_EQ(VanticButton::replaceButton(DisplayObjectPtr{}), nullptr);
    EXPECT_NE(Config::debugTextString.find("Could not create VanticButton with null originalButton"),
              std::string::npos);
}

TEST_F(VanticButtonTest, ClicksAreLockedForHalfASecond) {
    ArtFixture f;
    rt.stage()->addChild(f.screen);
    int count = 0;
    auto b = VanticButton::replaceButton(f.art, [&] { ++count; });
    // The first click counts and locks the button. The one at 100 ms falls into the lock and is
    // lost; at 600 ms the lock is over and the third click makes two.
    click({250, 120});
    rt.advanceClock(100);
    click({250, 120});
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(b->colorTransform(), Utils::NO_TRANSFORM);  // locked, not greyed
    rt.advanceClock(500);
    EXPECT_TRUE(b->enabled());
    click({250, 120});
    EXPECT_EQ(count, 2);
}

TEST_F(VanticButtonTest, AFailingActionIsLoggedAndStillLocks) {
    ArtFixture f;
    rt.stage()->addChild(f.screen);
    // The exception must not leave the click. It is logged with the button's name, and the lock is
    // set all the same, so a failing action can't be fired twice in a row either.
    auto b = VanticButton::replaceButton(f.art, [] { throw std::runtime_error("end day failed"); });
    click({250, 120});
    EXPECT_NE(Config::debugTextString.find("okayButton click err end day failed"), std::string::npos);
    EXPECT_TRUE(b->disabledWhileClicking());
}

TEST_F(VanticButtonTest, ADisabledButtonIsGreyAndKeepsItsLook) {
    // The backend takes its time from the test's runtime, so sounds follow the simulated clock.
    auto audio = std::make_shared<NullAudioBackend>([this] { return rt.millis(); });
    Sound::setBackend(audio);
    SoundPlayer::reset();
    SoundSynth::registerAssets();
    ArtFixture f;
    rt.stage()->addChild(f.screen);
    int count = 0;
    auto b = VanticButton::replaceButton(f.art, [&] { ++count; });
    rt.stage()->pointerMove({250, 120});
    rt.stage()->pointerDown({250, 120});  // an enabled press clicks
    rt.stage()->pointerUp({250, 120});
    ASSERT_EQ(audio->started().size(), 1u);
    EXPECT_EQ(audio->started()[0].name, SoundPlayer::SOUND_CLICK);
    // Waits out the lock of the first click; otherwise the lock, and not setEnabled(), could be
    // what stops the second one.
    rt.advanceClock(VanticButton::CLICK_LOCK_MS);
    // Moves off the button so that it is back in its up look before it is disabled.
    rt.stage()->pointerMove({5, 5});
    b->setEnabled(false);
    EXPECT_EQ(b->colorTransform(), Utils::GREY_TRANSFORM);
    rt.stage()->pointerMove({250, 120});
    rt.stage()->pointerDown({250, 120});
    // Neither the pointer above it nor the press changes the state, and the release brings no
    // second call and no second sound.
    EXPECT_EQ(b->buttonState(), VanticButton::BUTTON_STATE_UP);
    rt.stage()->pointerUp({250, 120});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(audio->started().size(), 1u);  // no click sound while disabled
    b->setEnabled(true);
    EXPECT_EQ(b->colorTransform(), Utils::NO_TRANSFORM);
}

TEST_F(VanticButtonTest, PressedLookStaysOneFrame) {
    ArtFixture f;
    rt.stage()->addChild(f.screen);
    auto b = VanticButton::replaceButton(f.art);
    rt.stage()->pointerMove({250, 120});
    EXPECT_EQ(b->container->getChildAt(0), f.art->overState());
    rt.stage()->pointerDown({250, 120});
    EXPECT_EQ(b->container->getChildAt(0), f.art->downState());
    rt.stage()->pointerUp({250, 120});
    // The state and the look part here: the state is OVER as soon as the button is released, but
    // the down look stays until the next frame so that a quick click can be seen.
    EXPECT_EQ(b->buttonState(), VanticButton::BUTTON_STATE_OVER);
    EXPECT_EQ(b->container->getChildAt(0), f.art->downState());
    rt.tick();
    EXPECT_EQ(b->container->getChildAt(0), f.art->overState());
    // Leaving needs no tick; the up look is back at once.
    rt.stage()->pointerMove({5, 5});
    EXPECT_EQ(b->container->getChildAt(0), f.art->upState());
}

TEST_F(VanticButtonTest, SelectedLooksFollowKeepOverLook) {
    // All eight combinations. With keepOver the over look wins while the pointer is on the button,
    // even if it is selected; without it the pointer changes nothing and selected alone decides
    // between up and down.
    struct Case {
        bool keepOver, selected, pointerOver;
        const char* shown;
    } cases[] = {
        {true, false, false, "up"}, {true, true, false, "down"}, {true, false, true, "over"},
        {true, true, true, "over"}, {false, false, false, "up"}, {false, true, false, "down"},
        {false, false, true, "up"}, {false, true, true, "down"},
    };
    for (auto& c : cases) {
        ArtFixture f;
        rt.stage()->addChild(f.screen);
        auto b = VanticButton::replaceButton(f.art, nullptr, std::nullopt, c.keepOver);
        b->setSelected(c.selected);
        rt.stage()->pointerMove(c.pointerOver ? Point{250, 120} : Point{5, 5});
        EXPECT_EQ(b->container->getChildAt(0)->name(), c.shown) << c.keepOver << c.selected << c.pointerOver;
        // The pointer leaves and the old screen is taken off the stage, or the next row's button
        // would lie over this one with the pointer already there.
        rt.stage()->pointerMove({5, 5});
        f.screen->removeFromParent();
    }
}

TEST_F(VanticButtonTest, BitmapButtonsIgnoreThePointerAndSameTextIsNotRewritten) {
    ArtFixture f;
    rt.stage()->addChild(f.screen);
    // The last flag makes it a bitmap button, and this overrides the flag before it: the look
    // stays up under the pointer.
    auto b = VanticButton::replaceButton(f.art, nullptr, std::nullopt, true, true);
    rt.stage()->pointerMove({250, 120});
    EXPECT_EQ(b->container->getChildAt(0)->name(), "up");

    b->setText(std::string("A"));
    auto caption = std::static_pointer_cast<Container>(f.art->upState())->child<TextField>("caption");
    // The revision shows whether the field was touched at all, which comparing the text could not,
    // since it is the same before and after.
    uint64_t revision = caption->layoutRevision();
    b->setText(std::string("A"));
    EXPECT_EQ(caption->layoutRevision(), revision);
    b->setText(std::string("B"));
    EXPECT_EQ(caption->text(), "B");
}

TEST_F(VanticButtonTest, TextInClassReachesOnlyThatClass) {
    ArtFixture f;
    auto tip = std::make_shared<Container>();
    tip->setArtClass("GfxTooltipCentered");
    auto tipText = std::make_shared<TextField>();
    tip->addChild(tipText);
    // The tooltip goes into the over look before the button is made, so the caption and the later
    // text both have to deal with it.
    std::static_pointer_cast<Container>(f.art->overState())->addChild(tip);
    auto b = VanticButton::replaceButton(f.art, nullptr, std::string("CAPTION"));
    b->setTextInClass("tooltip", std::string("GfxTooltipCentered"));
    EXPECT_EQ(tipText->text(), "tooltip");
    EXPECT_EQ(std::static_pointer_cast<Container>(f.art->upState())->child<TextField>("caption")->text(),
              "CAPTION");
    // The button's own text is still the caption; text set for one class doesn't replace it.
    EXPECT_EQ(b->text(), "CAPTION");
}

TEST_F(VanticButtonTest, BitmapBoundsFollowScaleGutterAndStageScale) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 30, 10);
    s->setScale(2);
    s->setPosition(7, 9);
    VanticBitmap one(s, 1);
    // 30 units at scale 2 make 60, and a gutter of 2 on each side makes 64. The gutter also moves
    // the bitmap 2 to the left of the shape's x of 7, to 5.
    EXPECT_DOUBLE_EQ(one.bounds().width, 2 * 30 + 4);
    EXPECT_EQ(one.bitmapData()->width(), 64);
    auto bmp = one.makeBitmap();
    EXPECT_EQ(bmp->scaleX(), 1);
    EXPECT_DOUBLE_EQ(bmp->x(), -2 + 7);
    EXPECT_EQ(rt.stage()->quality(), Stage::Quality::Low);

    // At stage scale 2 the bitmap holds twice the pixels, 128 for 64 units, and is shown at scale
    // 0.5, so it keeps its size on the screen.
    Config::stageScale = 2;
    VanticBitmap two(s, 1);
    EXPECT_DOUBLE_EQ(two.bounds().width, 64);   // design units
    EXPECT_EQ(two.bitmapData()->width(), 128);  // device pixels
    EXPECT_DOUBLE_EQ(two.makeBitmap()->scaleX(), 0.5);

    auto empty = std::make_shared<Container>();
    // An object without content has no area to draw. The helper still returns a bitmap object, but
    // one without data, and both steps leave a line in the log.
    VanticBitmap none(empty);
    EXPECT_NE(Config::debugTextString.find("object is empty."), std::string::npos);
    EXPECT_FALSE(none.makeBitmap()->bitmapData());
    EXPECT_NE(Config::debugTextString.find("Failed to make bitmap"), std::string::npos);
}

TEST_F(VanticButtonTest, ReplaceWithBitmapKeepsPlaceAndTakesNoPointer) {
    ArtFixture f;
    auto icon = std::static_pointer_cast<Container>(f.screen->getChildByName("before"));
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 10, 10);
    // The child is empty until now and needs some content, as empty art gives no bitmap.
    icon->addChild(s);
    // The holder takes over index 0 and the name, so lookups by name still work. It has the bitmap
    // as its one child and lets the pointer through.
    auto holder = Utils::replaceWithBitmap(icon);
    EXPECT_EQ(f.screen->getChildIndex(holder.get()), 0);
    EXPECT_EQ(f.screen->getChildByName("before"), holder);
    EXPECT_FALSE(holder->mouseEnabled());
    EXPECT_FALSE(holder->mouseChildren());
    EXPECT_EQ(holder->numChildren(), 1);

    // A bare text field is not a kind of object the helper replaces, so it only logs the fact.
    auto text = std::make_shared<TextField>();
    Utils::replaceWithBitmap(text);
    EXPECT_NE(Config::debugTextString.find("Unexpected object type in replace with bitmap."),
              std::string::npos);
}

TEST_F(VanticButtonTest, ToggleChildVisibility) {
    ArtFixture f;
    Utils::toggleChildVisibility(f.screen, std::string("after"));
    EXPECT_FALSE(f.screen->getChildByName("before")->visible());
    EXPECT_TRUE(f.screen->getChildByName("after")->visible());
    // The named child is shown and its siblings are hidden. A name that isn't found matches none
    // of them, so even "after", visible until now, is hidden.
    Utils::toggleChildVisibility(f.screen, std::string("missing"));
    EXPECT_FALSE(f.screen->getChildByName("after")->visible());
    EXPECT_NE(Config::debugTextString.find("Couldn't find child for toggleVisibilitymissing"),
              std::string::npos);
}

}  // namespace
