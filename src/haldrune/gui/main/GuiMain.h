#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "haldrune/Utils.h"
#include "platform/display/container.h"

namespace haldrune {

class Menu;

// The layer of the out-of-game screens (splash, main menu, load, new game,
// credits) over a city background. The screens are built on first request
// and dropped as soon as a game is created or loaded.
class GuiMain : public platform::Container {
public:
    static std::shared_ptr<GuiMain> make();

    static inline std::vector<std::shared_ptr<Menu>> menus;
    static inline bool showing = false;

    std::shared_ptr<platform::Container> cityBgContainer;
    std::shared_ptr<platform::Container> menuContainer;

    // The out-of-game screen of that class, building the screens first when
    // there are none. None, logged, when no screen is of that class.
    template <class T>
    std::shared_ptr<T> getMenu() {
        if (menus.empty()) createMenus();
        for (auto& m : menus)
            if (auto t = std::dynamic_pointer_cast<T>(m)) return t;
        Utils::logError("No menu in GuiMain.getMenu ", className(typeid(T)));
        return nullptr;
    }
    void createMenus();
    void destroyMenus();
    void hideAll();
    void addMenu(const std::shared_ptr<Menu>& menu);
    void removeMenu(const std::shared_ptr<Menu>& menu);

    static void reset();

private:
    static std::string className(const std::type_info& t);
};

}  // namespace haldrune
