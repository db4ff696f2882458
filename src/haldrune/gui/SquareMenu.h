#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class SquareMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
