#pragma once

#include <memory>

#include "haldrune/gui/VanticButton.h"
#include "haldrune/gui/VanticSprite.h"

namespace haldrune {

// The base of every screen and dialog. Screens are shown and hidden only
// through show and hide; the layer a screen lands on is the interface root's
// decision.
class Menu : public VanticSprite {
public:
    explicit Menu(std::shared_ptr<platform::Container> gfx = nullptr, bool isMainMenu = false);

    // Makes a screen and runs its one-time set-up (which needs shared ownership).
    template <class T, class... A>
    static std::shared_ptr<T> make(A&&... args) {
        auto m = std::make_shared<T>(std::forward<A>(args)...);
        static_cast<Menu&>(*m).build();
        return m;
    }

    bool isMainMenu() const { return isMainMenu_; }

    virtual void cancelClicked();
    virtual void showOnTop();
    virtual void show();
    virtual void touchTextFields();
    virtual void hide();
    virtual void toggle();
    bool showing() const { return onStage(); }

    std::shared_ptr<Menu> self() { return std::static_pointer_cast<Menu>(shared_from_this()); }

protected:
    // One-time set-up after construction: wraps the cancel button and, for an
    // out-of-game screen, registers it with the out-of-game layer.
    virtual void build();
    // A callback that reaches this screen only while it lives.
    template <class T>
    std::function<void()> call(void (T::*fn)()) {
        std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
        return [weak, fn] {
            if (auto t = weak.lock()) ((*t).*fn)();
        };
    }
    VanticButtonPtr cancelButton_;

private:
    bool isMainMenu_;
    std::shared_ptr<platform::Container> pendingGfx_;
};

using MenuPtr = std::shared_ptr<Menu>;

}  // namespace haldrune
