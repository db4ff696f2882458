/*
 * Creates the in-game screens once, stacks the display layers that hold them, and decides which
 * layer a screen lands on when it is shown. The constructor takes the art from a shared clip or
 * from art classes of its own, puts the layers under the root and ends in reset(), which empties
 * them. From then on Menu::show and Menu::hide lead to addMenu and removeMenu, while setMap,
 * startAnimation and endAnimation put the map and the top bar on the display or take them off. The
 * members keep the screens alive while they are off the display, so showing and hiding only
 * changes their parent.
 */
#include "haldrune/gui/Gui.h"

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/ScoreMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/StatsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/Map.h"
#include "platform/art/art_library.h"

namespace haldrune {

using platform::Container;

namespace {
// A null clip or a missing child is logged and gives null, and the caller goes on to make a screen
// without art.
std::shared_ptr<Container> artChild(const std::shared_ptr<Container>& gfx, const char* name) {
    auto c = gfx ? gfx->child<Container>(name) : nullptr;
    if (!c) Utils::logError("Missing art for screen ", name);
    return c;
}

// A screen drawn in an art file of its own (its class) takes the place of
// the empty child of the in-game screens.
std::shared_ptr<Container> screenArt(const std::shared_ptr<Container>& gfx, const char* name,
                                     const char* cls) {
    // The child of the shared clip is the fallback both when the library lacks the class and when
    // what it creates is not a container. The clip made here takes the child's name, so the art
    // has the same name either way.
    auto& lib = platform::ArtLibrary::instance();
    if (lib.has(cls)) {
        if (auto c = std::dynamic_pointer_cast<Container>(ConfigDevice::initGfx(lib.create(cls)))) {
            c->setName(name);
            return c;
        }
    }
    return artChild(gfx, name);
}
}  // namespace

Gui::Gui() {
    auto gfx = ConfigDevice::initGfx(platform::ArtLibrary::instance().create(ConfigDevice::guiGfxClass()));
    auto screens = std::dynamic_pointer_cast<Container>(gfx);
    // Not fatal: with screens null, each artChild call below logs its own error and returns null.
    if (!screens)
        Utils::logError("Couldn't make the art of the in-game screens ", ConfigDevice::guiGfxClass());

    scoreMenu = Menu::make<ScoreMenu>(screenArt(screens, "scoreMenu", "GfxScoreMenu"));
    fadeoutMenu = Menu::make<FadeoutMenu>(artChild(screens, "fadeoutMenu"));
    noticeMenu = Menu::make<NoticeMenu>(artChild(screens, "noticeMenu"));
    configMenu = Menu::make<ConfigMenu>(screenArt(screens, "configMenu", "GfxConfigMenu"));
    squareMenu = Menu::make<SquareMenu>(artChild(screens, "squareMenu"));
    missionMenu = Menu::make<MissionMenu>(artChild(screens, "missionMenu"));
    quenlosMenu = Menu::make<QuenlosMenu>(artChild(screens, "quenlosMenu"));
    resultsMenu = Menu::make<ResultsMenu>(artChild(screens, "resultsMenu"));
    statsMenu = Menu::make<StatsMenu>(screenArt(screens, "statsMenu", "GfxStatsMenu"));
    equipmentMenu = Menu::make<EquipmentMenu>(artChild(screens, "equipmentMenu"));
    quenloEditorMenu = Menu::make<QuenloEditorMenu>(artChild(screens, "quenloEditorMenu"));
    tutorialMenu = Menu::make<TutorialMenu>();
    topControls = std::make_shared<TopControls>(artChild(screens, "topControls"));
    zombieAttackMenu = Menu::make<ZombieAttackMenu>();
    endMenu = Menu::make<EndMenu>();
    guiMain = GuiMain::make();

    tutorialContainer = std::make_shared<Container>();
    menuContainer = std::make_shared<Container>();
    topControlsContainer = std::make_shared<Container>();
    mapContainer = std::make_shared<Container>();
    tutorialContainer->setName("tutorialContainer");
    menuContainer->setName("menuContainer");
    topControlsContainer->setName("topControlsContainer");
    mapContainer->setName("mapContainer");
    guiMain->setName("guiMain");
    // The bar and the menus over the map stay still for most frames: each
    // layer is drawn from one picture of it while it does.
    for (auto& layer : {topControlsContainer, menuContainer, tutorialContainer})
        layer->setCacheAsPicture(true);

    // Later children are drawn over earlier ones, so from the bottom up this gives the map, the
    // bar, the in-game menus, the out-of-game layer and the tutorial layer. addMenu relies on this
    // order.
    if (auto base = Config::haldruneBase) {
        base->addChild(mapContainer);
        base->addChild(topControlsContainer);
        base->addChild(menuContainer);
        base->addChild(guiMain);
        base->addChild(tutorialContainer);
    }
    // The bar is shifted sideways only and the map layer not at all; the remaining layers take
    // both offsets.
    double ox = Config::guiOffset.x, oy = Config::guiOffset.y;
    topControlsContainer->setX(ox);
    for (auto& layer : {menuContainer, std::static_pointer_cast<Container>(guiMain), tutorialContainer})
        layer->setPosition(ox, oy);
    // Has to stay last, since reset() uses the layers, missionMenu and quenlosMenu without
    // checking them for null.
    reset();
}

Gui::~Gui() = default;

void Gui::reset() {
    mapContainer->removeChildren();
    topControlsContainer->removeChildren();
    removeAllMenus();
    ResultsMenu::clearResults();
    missionMenu->reset();
    quenlosMenu->reset();
}

// Detaches the screens directly, without going through their hide(). Screens held by guiMain stay
// where they are.
void Gui::removeAllMenus() {
    menuContainer->removeChildren();
    tutorialContainer->removeChildren();
}

void Gui::addMenu(const std::shared_ptr<Menu>& menu) {
    if (!menu) return;
    if (menu->isMainMenu()) {
        guiMain->addMenu(menu);
        return;
    }
    bool isFade = menu == std::static_pointer_cast<Menu>(fadeoutMenu);
    bool isNotice = menu == std::static_pointer_cast<Menu>(noticeMenu);
    bool isTutorial = menu == std::static_pointer_cast<Menu>(tutorialMenu);
    // An ordinary screen joins the tutorial layer while the out-of-game layer is showing, because
    // menuContainer lies below that layer and would be covered by it.
    if (isFade || isNotice || isTutorial || GuiMain::showing) {
        tutorialContainer->addChild(menu);
        // The fade covers every other screen of this layer, and a showing
        // notice stays above the fade.
        if (!isFade && !isNotice && fadeoutMenu->showing()) fadeoutMenu->showOnTop();
        // Comes after the fade is raised, so the notice ends on top. If the fade is added while a
        // notice shows, addChild puts the fade uppermost and this line lifts the notice over it
        // again.
        if (!isNotice && noticeMenu->showing()) noticeMenu->showOnTop();
        return;
    }
    menuContainer->addChild(menu);
}

// Removing the screen from whatever parent it has means nobody must remember which layer addMenu
// chose.
void Gui::removeMenu(const std::shared_ptr<Menu>& menu) {
    if (!menu) return;
    if (menu->isMainMenu())
        guiMain->removeMenu(menu);
    else
        menu->removeFromParent();
}

// A null map leaves the one on display in place. With HIDE_MAP set the layer is emptied whatever
// is passed, and nothing is put in it.
void Gui::setMap(const std::shared_ptr<platform::DisplayObject>& map) {
    // The map shown replaces the one before: a game loaded over another
    // would otherwise keep every earlier city alive under it.
    if (Config::HIDE_MAP || map) mapContainer->removeChildren();
    if (!Config::HIDE_MAP && map) mapContainer->addChild(map);
    if (topControls->gfx()) topControlsContainer->addChild(topControls->gfx());
    topControls->update();
}

// Only takes the map and the bar off the display: Context::map and topControls still refer to
// them, and endAnimation adds them back from there.
void Gui::startAnimation() {
    if (Context::map) Context::map->removeFromParent();
    if (topControls->gfx()) topControls->gfx()->removeFromParent();
}

void Gui::endAnimation() {
    if (Context::map) mapContainer->addChild(Context::map);
    if (topControls->gfx()) topControlsContainer->addChild(topControls->gfx());
}

}  // namespace haldrune
