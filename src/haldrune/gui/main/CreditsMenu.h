#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class CreditsMenu : public Menu {
public:
    explicit CreditsMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
};

}  // namespace haldrune
