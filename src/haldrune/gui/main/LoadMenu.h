#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class LoadMenu : public Menu {
public:
    explicit LoadMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
