#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

class TutorialMenu : public Menu {
public:
    using Menu::Menu;
    static inline const std::string TUTORIAL_WELCOME = "Welcome";
    static inline const std::string TUTORIAL_MAP = "The Map";
    static void showMessage(const std::string&) {}
};

}  // namespace haldrune
