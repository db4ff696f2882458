#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The fort's items, to equip and unequip survivors.
// Placeholder, not finished: the screen is still to be built.
class EquipmentMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
