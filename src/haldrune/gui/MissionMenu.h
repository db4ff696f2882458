#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// Mission planning: the team, its items and the odds.
// Placeholder, not finished: the planning screen is still to be built.
class MissionMenu : public Menu {
public:
    using Menu::Menu;
    void reset() {}
};

}  // namespace haldrune
