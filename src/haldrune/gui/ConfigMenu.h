#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class ConfigMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
