#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The ending pictures, won or lost.
// Placeholder, not finished: the endings are still to be built; only the flag that one shows exists.
class EndMenu : public Menu {
public:
    using Menu::Menu;
    static inline bool showingEnd = false;
};

}  // namespace haldrune
