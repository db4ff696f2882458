#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The roster of survivors.
// Placeholder, not finished: the screen is still to be built.
class QuenlosMenu : public Menu {
public:
    using Menu::Menu;
    void reset() {}
};

}  // namespace haldrune
