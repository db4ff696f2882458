#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The credits, from the title screen.
// Placeholder, not finished: the screen is still to be built.
class CreditsMenu : public Menu {
public:
    explicit CreditsMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
