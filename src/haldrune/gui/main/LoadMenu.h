#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The saved games, from the title screen.
// Placeholder, not finished: the screen is still to be built.
class LoadMenu : public Menu {
public:
    explicit LoadMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
