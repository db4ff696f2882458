#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The options screen.
// Placeholder, not finished: its controls are still to be built.
class ConfigMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
