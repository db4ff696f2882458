#pragma once

#include "haldrune/gui/Menu.h"
#include "platform/display/clip.h"

namespace haldrune {

// Plays the credits animation at start-up and fades into the main menu.
class SplashMenu : public Menu {
public:
    explicit SplashMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
    void show() override;
    void hide() override;

protected:
    void build() override;

private:
    std::shared_ptr<platform::Clip> clip() const { return std::dynamic_pointer_cast<platform::Clip>(gfx_); }
    platform::ListenerId frameListener_ = 0;
};

}  // namespace haldrune
