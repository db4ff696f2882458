/*
 * Wraps an art button in a new button that shows the art's look objects through one shared
 * container. Mouse events pass through beforeListeners to setState, which picks the look, while a
 * click goes through the listener from wire() to clicked(), which runs the action and then locks
 * the button for a while. The selected flag decides which looks stand for up and over. The art
 * button leaves the display tree but is kept, because texts are still written into it and its
 * looks are still the ones shown.
 */
#include "haldrune/gui/VanticButton.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"

namespace haldrune {

using namespace platform;

// The cast gives null for a missing child and for one that is not a button, so both end in the
// logged null result of the overload below.
std::shared_ptr<VanticButton> VanticButton::replaceButton(const DisplayObjectPtr& art,
                                                          std::function<void()> click,
                                                          std::optional<std::string> caption,
                                                          bool keepOverLook, bool makeBitmap, double gutter) {
    return replaceButton(std::dynamic_pointer_cast<SimpleButton>(art), std::move(click), std::move(caption),
                         keepOverLook, makeBitmap, gutter);
}

std::shared_ptr<VanticButton> VanticButton::replaceButton(const std::shared_ptr<SimpleButton>& art,
                                                          std::function<void()> click,
                                                          std::optional<std::string> caption,
                                                          bool keepOverLook, bool makeBitmap, double) {
    if (!art) {
        Utils::log("Could not create VanticButton with null originalButton");
        return nullptr;
    }
    auto b = std::make_shared<VanticButton>();
    b->makeBitmap = makeBitmap;
    // A bitmap button does not change when the pointer moves over it.
    if (makeBitmap) art->setOverState(art->upState());
    b->originalButton = art;
    b->keepOverLook_ = keepOverLook;
    b->container = std::make_shared<Container>();
    b->setHitTestState(art->hitTestState() ? art->hitTestState() : art->upState());
    // All three states are the same container, so the base class's own switching changes nothing
    // on screen; showLook swaps the container's single child instead.
    b->setUpState(b->container);
    b->setOverState(b->container);
    b->setDownState(b->container);
    // Needs originalButton and keepOverLook_ set, and for a bitmap button the over state already
    // replaced, since it reads all of them.
    b->takeLooksFromArt();

    b->setName(art->name());
    b->copyTransformFrom(*art);
    if (auto parent = art->parent()) {
        parent->replaceChild(art.get(), b);
    }
    if (caption) {
        Utils::setButtonText(art, *caption);
        b->text_ = caption;
    }
    b->clickFunction = std::move(click);
    // Must run once a shared_ptr owns the button, because wire() calls shared_from_this().
    b->wire();
    b->buttonState_ = BUTTON_STATE_UP;
    // Called directly because setState returns early when the state is already up, which would
    // leave the container empty.
    b->showLook();
    return b;
}

// A selected button rests in the art's down look. With keepOverLook_ the art's over look serves
// both selected and deselected; without it, moving the pointer over the button changes nothing.
// The cached looks follow selected_, so calling this again keeps the selection.
void VanticButton::takeLooksFromArt() {
    auto& art = *originalButton;
    selectedUp_ = art.downState();
    deselectedUp_ = art.upState();
    if (keepOverLook_) {
        selectedOver_ = deselectedOver_ = art.overState();
    } else {
        selectedOver_ = art.downState();
        deselectedOver_ = art.upState();
    }
    cachedUp_ = selected_ ? selectedUp_ : deselectedUp_;
    cachedOver_ = selected_ ? selectedOver_ : deselectedOver_;
    cachedDown_ = art.downState();
}

void VanticButton::wire() {
    // The listeners are stored in the button itself, so a strong pointer in them would keep it
    // alive for ever.
    std::weak_ptr<VanticButton> weak = std::static_pointer_cast<VanticButton>(shared_from_this());
    addEventListener(EventType::Click, [weak](Event&) {
        // The locked pointer keeps the button alive while its action runs, even if the action
        // removes it from the screen.
        if (auto b = weak.lock()) b->clicked();
    });
    addEventListener(EventType::AddedToStage, [weak](Event&) {
        // Focus goes to the button and at once back to the root.
        auto b = weak.lock();
        if (!b || !b->stage()) return;
        b->stage()->setFocus(b);
        b->stage()->resetFocus();
    });
}

// A disabled or click-locked button ignores these events, so it neither changes its look nor makes
// a sound. The sound belongs to the press, not to the completed click.
void VanticButton::beforeListeners(Event& e) {
    if (!enabled()) return;
    switch (e.type) {
        case EventType::MouseDown:
            setState(BUTTON_STATE_DOWN);
            if (clickNoise) SoundPlayer::playClick();
            break;
        case EventType::MouseUp:
        case EventType::RollOver:
            setState(BUTTON_STATE_OVER);
            break;
        case EventType::RollOut:
            setState(BUTTON_STATE_UP);
            break;
        default:
            break;
    }
}

// The state changes at once even when the look lags behind. Only going from down to over is
// delayed; rolling out while pressed shows the up look immediately.
void VanticButton::setState(int state) {
    if (state == buttonState_) return;
    bool fromDown = buttonState_ == BUTTON_STATE_DOWN && state == BUTTON_STATE_OVER;
    buttonState_ = state;
    // The pressed look stays for at least one frame.
    if (fromDown)
        showLookNextFrame();
    else
        showLook();
}

void VanticButton::showLookNextFrame() {
    // A non-zero id means a listener is already waiting, so there is at most one. It removes
    // itself when it runs and shows whatever state is current by then.
    if (pendingLook_) return;
    std::weak_ptr<VanticButton> weak = std::static_pointer_cast<VanticButton>(shared_from_this());
    pendingLook_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        auto b = weak.lock();
        if (!b) return;
        b->removeEventListener(b->pendingLook_);
        b->pendingLook_ = 0;
        b->showLook();
    });
}

void VanticButton::showLook() {
    // A new press or a roll-out within that frame makes the delayed look stale, so the listener is
    // dropped and the new look shown now.
    if (pendingLook_ && buttonState_ != BUTTON_STATE_OVER) {
        removeEventListener(pendingLook_);
        pendingLook_ = 0;
    }
    const DisplayObjectPtr& look = buttonState_ == BUTTON_STATE_DOWN   ? cachedDown_
                                   : buttonState_ == BUTTON_STATE_OVER ? cachedOver_
                                                                       : cachedUp_;
    if (container->numChildren() == 1 && container->getChildAt(0) == look) return;
    container->removeChildren();
    if (look) container->addChild(look);
}

void VanticButton::setSelected(bool v) {
    selected_ = v;
    cachedUp_ = v ? selectedUp_ : deselectedUp_;
    cachedOver_ = v ? selectedOver_ : deselectedOver_;
    showLook();
}

bool VanticButton::toggle() {
    setSelected(!selected_);
    return selected_;
}

// The click lock is kept apart from the base class's flag. When the lock ends, a button that its
// own action disabled stays disabled.
bool VanticButton::enabled() const {
    return !disabledWhileClicking_ && SimpleButton::enabled();
}

void VanticButton::setEnabled(bool v) {
    SimpleButton::setEnabled(v);
    setColorTransform(v ? Utils::NO_TRANSFORM : Utils::GREY_TRANSFORM);
}

void VanticButton::setText(const std::optional<std::string>& t) {
    // No text and an empty text count as different here, although both write an empty string into
    // the art.
    if (t == text_) return;
    text_ = t;
    Utils::setButtonText(originalButton, t.value_or(""));
    updateBitmaps();
}

void VanticButton::setTextInClass(const std::string& text, const std::optional<std::string>& artClass) {
    if (!artClass) {
        Utils::setButtonText(originalButton, text);
    } else {
        for (auto& part : Utils::buttonClasses(originalButton, *artClass))
            for (auto& field : Utils::findTextFields(part))
                field->setText(text);
    }
    updateBitmaps();
}

void VanticButton::updateBitmaps() {
    if (makeBitmap) {
        originalButton->setOverState(originalButton->upState());
        takeLooksFromArt();
    }
    // Emptying the container first stops showLook from returning early on an unchanged look, so
    // the look is attached afresh.
    container->removeChildren();
    showLook();
}

void VanticButton::clicked() {
    if (!clickFunction || !enabled()) return;
    // In debug mode an exception from the action leaves this method, and the lock below is not
    // set; otherwise it is logged and the lock still follows.
    if (Config::DEBUG_MODE) {
        clickFunction();
    } else {
        try {
            clickFunction();
        } catch (const std::exception& e) {
            Utils::logError(originalButton->name() + " click err ", e);
        } catch (...) {
            Utils::logError(originalButton->name() + " click err ", "unknown failure");
        }
    }
    // The lock starts when the action returns. If that is at 0 ms, a click at 300 ms is ignored
    // and one at 600 ms works. Further clicks are refused meanwhile, so two of these timers do not
    // overlap.
    disabledWhileClicking_ = true;
    std::weak_ptr<VanticButton> weak = std::static_pointer_cast<VanticButton>(shared_from_this());
    Utils::startTimer(CLICK_LOCK_MS, [weak] {
        if (auto b = weak.lock()) b->disabledWhileClicking_ = false;
    });
}

}  // namespace haldrune
