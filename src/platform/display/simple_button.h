#pragma once

#include "platform/display/display_object.h"

namespace platform {

// A button with up, over and down looks and a hit area. It shows the look of
// its pointer state; hits are tested against the hit area (or the shown look
// when it has none) and land on the button itself.
class SimpleButton : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    DisplayKind kind() const override { return DisplayKind::Button; }
    bool isInteractive() const override { return true; }

    const DisplayObjectPtr& upState() const { return up_; }
    const DisplayObjectPtr& overState() const { return over_; }
    const DisplayObjectPtr& downState() const { return down_; }
    const DisplayObjectPtr& hitTestState() const { return hit_; }
    void setUpState(DisplayObjectPtr o);
    void setOverState(DisplayObjectPtr o);
    void setDownState(DisplayObjectPtr o);
    void setHitTestState(DisplayObjectPtr o) { hit_ = std::move(o); }

    virtual bool enabled() const { return enabled_; }
    virtual void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    State pointerState() const { return state_; }
    // The look shown now (the one for the pointer state, falling back to up).
    const DisplayObjectPtr& shownLook() const { return shown_; }

    Rect contentBounds() const override;
    HitResult hitTestLocal(Point local, bool forPointer) const override;
    void notifyStage(bool added) override;

    // Called when something else takes a look object away from this button.
    void lookTaken(const DisplayObject* look);

protected:
    void beforeListeners(Event& e) override;

private:
    void setPointerState(State s);
    void refreshShown();

    DisplayObjectPtr up_, over_, down_, hit_;
    DisplayObjectPtr shown_;
    bool enabled_ = true;
    bool useHandCursor_ = true;
    bool pointerOver_ = false;
    State state_ = State::Up;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace platform
