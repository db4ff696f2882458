#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class ResultsMenu : public Menu {
public:
    using Menu::Menu;
    static void clearResults() {}
};

}  // namespace haldrune
