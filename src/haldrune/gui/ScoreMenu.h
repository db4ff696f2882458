#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class ScoreMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
