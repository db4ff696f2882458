#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class StatsMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
