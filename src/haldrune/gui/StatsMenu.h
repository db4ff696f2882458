#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The fort's statistics.
// Placeholder, not finished: the screen is still to be built.
class StatsMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
