#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class EquipmentMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
