#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The title screen.
class MainMenu : public Menu {
public:
    explicit MainMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
    void show() override;
    bool firstShow() const { return firstShow_; }

protected:
    void build() override;

private:
    bool firstShow_ = true;
};

}  // namespace haldrune
