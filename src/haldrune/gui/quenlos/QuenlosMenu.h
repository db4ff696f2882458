#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class QuenlosMenu : public Menu {
public:
    using Menu::Menu;
    void reset() {}
};

}  // namespace haldrune
