#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class EndMenu : public Menu {
public:
    using Menu::Menu;
    static inline bool showingEnd = false;
};

}  // namespace haldrune
