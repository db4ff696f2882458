#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class ZombieAttackMenu : public Menu {
public:
    using Menu::Menu;
    static inline bool attacking = false;
};

}  // namespace haldrune
