/*
 * Swaps a button's child between looks as the pointer acts on it. Pointer events arrive in
 * beforeListeners(), which sets the state; look setters and state changes end in refreshShown(),
 * which makes the wanted look the button's child and keeps its stage notices in step. Bounds come
 * from the look on show, hits from the hit area if there is one.
 */
#include "platform/display/simple_button.h"

#include "platform/display/container.h"

namespace platform {

void SimpleButton::setUpState(DisplayObjectPtr o) {
    up_ = std::move(o);
    refreshShown();
}
void SimpleButton::setOverState(DisplayObjectPtr o) {
    over_ = std::move(o);
    refreshShown();
}
void SimpleButton::setDownState(DisplayObjectPtr o) {
    down_ = std::move(o);
    refreshShown();
}

void SimpleButton::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // Enabling again then starts from the up look, as setPointerState() ignores changes while
    // disabled.
    if (!enabled_) state_ = State::Up;
    refreshShown();
}

void SimpleButton::setPointerState(State s) {
    if (!enabled_ || s == state_) return;
    state_ = s;
    refreshShown();
}

void SimpleButton::refreshShown() {
    DisplayObjectPtr want = up_;
    if (state_ == State::Over && over_) want = over_;
    if (state_ == State::Down && down_) want = down_;
    if (want == shown_) {
        // The same look may have been moved away and back; make sure it is ours.
        if (shown_ && shown_->parentObject().get() != this) {
            shown_->removeFromParent();
            shown_->setParentInternal(shared_from_this());
        }
        return;
    }
    bool live = onStage();
    if (shown_ && shown_->parentObject().get() == this) {
        // The old look hears that it leaves the stage while its parent is still set.
        if (live) shown_->notifyStage(false);
        shown_->setParentInternal(nullptr);
    }
    shown_ = want;
    if (shown_) {
        // A look has one parent at a time, so it is detached from another before this button
        // adopts it.
        if (shown_->parentObject()) shown_->removeFromParent();
        shown_->setParentInternal(shared_from_this());
        if (live) shown_->notifyStage(true);
    }
    invalidate();
}

void SimpleButton::lookTaken(const DisplayObject* look) {
    if (shown_.get() == look) {
        shown_.reset();
        invalidate();
    }
}

Rect SimpleButton::contentBounds() const {
    if (!shown_ || !shown_->visible()) return {};
    // The look's bounds are in its own coordinates; its matrix brings them into the button's.
    return shown_->matrix().mapRect(shown_->contentBounds());
}

HitResult SimpleButton::hitTestLocal(Point local, bool forPointer) const {
    HitResult r;
    if (forPointer && !mouseEnabled()) return r;
    const DisplayObjectPtr& area = hit_ ? hit_ : shown_;
    if (!area) return r;
    // The hit area is not on display, so its own visibility does not matter.
    Point inner = area->matrix().inverted().apply(local);
    r.hit = area->hitTestLocal(inner, false).hit;
    if (r.hit && forPointer) r.target = std::const_pointer_cast<DisplayObject>(shared_from_this());
    return r;
}

void SimpleButton::notifyStage(bool added) {
    DisplayObject::notifyStage(added);
    if (shown_ && shown_->parentObject().get() == this) shown_->notifyStage(added);
}

void SimpleButton::beforeListeners(Event& e) {
    switch (e.type) {
        case EventType::RollOver:
            // Rolling on with the mouse button held shows the down look at once.
            setPointerState(e.buttonDown ? State::Down : State::Over);
            break;
        case EventType::RollOut:
            setPointerState(State::Up);
            break;
        case EventType::MouseDown:
            setPointerState(State::Down);
            break;
        case EventType::MouseUp:
            // A release on the button leaves the pointer over it, so the state is over, not up.
            setPointerState(State::Over);
            break;
        default:
            break;
    }
}

}  // namespace platform
