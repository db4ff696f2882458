#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The score screen after an ending.
// Placeholder, not finished: the scores are still to be built.
class ScoreMenu : public Menu {
public:
    using Menu::Menu;
};

}  // namespace haldrune
