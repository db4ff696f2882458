#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The night attack scene.
// Placeholder, not finished: the scene is still to be built; only the flag that it plays exists.
class ZombieAttackMenu : public Menu {
public:
    using Menu::Menu;
    static inline bool attacking = false;
};

}  // namespace haldrune
