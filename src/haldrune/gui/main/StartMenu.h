#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class StartMenu : public Menu {
public:
    explicit StartMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
