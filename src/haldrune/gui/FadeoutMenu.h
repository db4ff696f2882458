#pragma once

#include <functional>

#include "haldrune/gui/Menu.h"
#include "platform/display/clip.h"

namespace haldrune {

// The full-screen fade through which every scene change runs: the change's
// work runs at the fade's midpoint, on a later frame.
class FadeoutMenu : public Menu {
public:
    using Menu::Menu;

    void showScene(std::function<void()> midpoint, std::function<void()> onclick = nullptr,
                   bool startAtMidpoint = false);
    void hide() override;

    bool hasPendingMidpoint() const { return static_cast<bool>(midpointFunction_); }

protected:
    void build() override;

private:
    void onFrame();
    void raise();
    void stopFrames();
    std::shared_ptr<platform::Clip> clip() const { return std::dynamic_pointer_cast<platform::Clip>(gfx_); }

    std::function<void()> midpointFunction_;
    std::function<void()> onclickFunction_;
    platform::ListenerId clickListener_ = 0;
    platform::ListenerId frameListener_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace haldrune
