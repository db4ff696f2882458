#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// One survivor's card, to look at and rename.
// Placeholder, not finished: the screen is still to be built.
class QuenloEditorMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
