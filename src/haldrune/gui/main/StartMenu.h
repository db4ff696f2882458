#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The new-game screen: city, leader, difficulty, map size and starting item.
// Placeholder, not finished: the screen is still to be built (the driver's newgame sets up a game the way it
// will).
class StartMenu : public Menu {
public:
    explicit StartMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
