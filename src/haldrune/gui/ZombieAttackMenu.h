#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The night attack scene.
// Placeholder, not finished: the scene is still to be built; only the flag that it plays exists,
// and showing it goes straight on to the results pages.
class ZombieAttackMenu : public Menu {
public:
    using Menu::Menu;
    // Set by the night attack when it has something to show.
    static inline bool attacking = false;

    // Shows the attack scene, which opens the results pages when it closes;
    // nothing while an ending shows.
    static void showAttack();

    static void reset() { attacking = false; }
};

}  // namespace haldrune
