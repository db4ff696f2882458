/*
 * Builds, shows and drops the out-of-game screens, which sit in one container above another that
 * holds the city. The list of screens and the showing flag are static, while the two containers
 * belong to the GuiMain that make returns. Callers need make, because the constructor leaves both
 * containers null.
 */
#include "haldrune/gui/main/GuiMain.h"

#include <cxxabi.h>

#include <cstdlib>

#include "haldrune/ConfigDevice.h"
#include "haldrune/gui/Menu.h"
#include "haldrune/gui/main/CreditsMenu.h"
#include "haldrune/gui/main/LoadMenu.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/gui/main/SplashMenu.h"
#include "haldrune/gui/main/StartMenu.h"
#include "platform/art/art_library.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using platform::Container;

std::shared_ptr<GuiMain> GuiMain::make() {
    auto g = std::make_shared<GuiMain>();
    g->cityBgContainer = std::make_shared<Container>();
    g->menuContainer = std::make_shared<Container>();
    g->cityBgContainer->setName("cityBgContainer");
    g->menuContainer->setName("menuContainer");
    g->addChild(g->cityBgContainer);
    g->addChild(g->menuContainer);
    return g;
}

// showing goes up even when the art fails; menus then stays empty, so the next getMenu tries to
// build again.
void GuiMain::createMenus() {
    showing = true;
    auto gfx = std::dynamic_pointer_cast<Container>(
        ConfigDevice::initGfx(platform::ArtLibrary::instance().create(ConfigDevice::guiMainGfxClass())));
    if (!gfx) {
        Utils::logError("Couldn't make the art of the out-of-game screens ", ConfigDevice::guiMainGfxClass());
        return;
    }
    auto part = [&](const char* name) { return gfx->child<Container>(name); };
    // Each registers itself in `menus` as it is built.
    Menu::make<SplashMenu>(part("splashMenu"));
    Menu::make<MainMenu>(part("mainMenu"));
    Menu::make<LoadMenu>(part("loadMenu"));
    Menu::make<StartMenu>(part("startMenu"));
    Menu::make<CreditsMenu>(part("creditsMenu"));
    if (auto bg = gfx->getChildByName("cityBg")) cityBgContainer->addChild(bg);
}

// The two containers themselves stay, so createMenus can fill them again later.
void GuiMain::destroyMenus() {
    showing = false;
    if (menus.empty()) return;
    cityBgContainer->removeChildren();
    menuContainer->removeChildren();
    menus.clear();
}

void GuiMain::hideAll() {
    menuContainer->removeChildren();
}

void GuiMain::addMenu(const std::shared_ptr<Menu>& menu) {
    menuContainer->addChild(menu);
}

// A menu that sits under another parent is left where it is.
void GuiMain::removeMenu(const std::shared_ptr<Menu>& menu) {
    if (menu && menu->parent() == menuContainer) menuContainer->removeChild(menu.get());
}

// The demangled name is a malloc'd buffer, so it is copied before being freed. The prefix is 10
// characters long: "haldrune::LoadMenu" becomes "LoadMenu".
std::string GuiMain::className(const std::type_info& t) {
    int status = 0;
    char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = status == 0 && name ? name : t.name();
    std::free(name);
    if (s.rfind("haldrune::", 0) == 0) s.erase(0, 10);
    return s;
}

void GuiMain::reset() {
    menus.clear();
    showing = false;
}

namespace {
const platform::ResetRegistrar registered("GuiMain", &GuiMain::reset);
}  // namespace

}  // namespace haldrune
