#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class QuenloEditorMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
