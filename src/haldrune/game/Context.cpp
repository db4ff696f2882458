/*
 * Creates the game's root objects, replaces them between games and drops them at a reset. The
 * state is the static pointers of Context: init fills the interface and the map, createNewFort
 * adds the fort, and resetGame drops the fort and puts in a fresh map. Work that should wait until
 * the current call has returned is queued for a later frame, so queued code looks the pointers up
 * again when it runs.
 */
#include "haldrune/game/Context.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortCreator.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapCreator.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "platform/services/reset_registry.h"
#include "platform/services/runtime.h"

#include <stdexcept>

namespace haldrune {

// Leaves fort unset, which is how the rest of the code tells that no game is in progress.
void Context::init() {
    gui = std::make_shared<Gui>();
    map = std::make_shared<Map>();
    SaveManager::loadPlayer();
    Utils::onNextFrame([] { GameCenterManager::init(nullptr, false); });
}

void Context::resetGame() {
    fort.reset();
    if (gui) gui->reset();
    // Replaced, not just dropped, because createNewFort refuses to build without a map.
    map = std::make_shared<Map>();
    MapSquareGraphics::disposeCache();
    Utils::onNextFrame([] { Utils::garbageCollect(); });
    Utils::onNextFrame(
        [] {
            // Checked again because this runs in a later frame, and reset may have dropped the
            // interface since.
            if (!gui) return;
            if (auto main = gui->guiMain->getMenu<MainMenu>()) main->show();
        },
        2);
}

void Context::createNewFort(const std::string& cityName, const std::string& mapsize,
                            const std::string& difficulty, const QuenloPtr& leader,
                            const EquipTypePtr& equipType, const std::vector<QuenloPtr>& quenlos,
                            const std::vector<EquipmentPtr>& equipment, int startDay) {
    if (!gui) return;
    // Captures by copy: the parameters are references, and the caller's objects may be gone when
    // the menu runs the scene. The static pointers are not captured, so the scene sees the map of
    // that moment and has to check it.
    gui->fadeoutMenu->showScene([=] {
        try {
            if (!map) throw std::runtime_error("there is no map to build the city in");
            // Comes before any building, because until then the starting numbers are zero or those
            // of the game before.
            DifficultyManager::init(difficulty, mapsize);
            // From here DifficultyManager::day reads this fort instead of the default day.
            fort = std::make_shared<Fort>();
            fort->mapsize = mapsize;
            fort->startDay = startDay;
            FortUtils::calculateIsWinter();
            MapCreator::createRandomMap();
            FortCreator::createNew(cityName, difficulty, leader, equipType, quenlos, equipment);
            map->loadComplete();
            SaveManager::autosave();
            TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WELCOME);
            TutorialMenu::showMessage(TutorialMenu::TUTORIAL_MAP);
            LogManager::gameStarted();
        } catch (const std::exception& e) {
            // A half-built game must never reach the next autosave.
            Utils::logError("Couldn't create the new game: ", e);
            resetGame();
        }
    });
}

// With no root there is nothing to convert against, so the point comes back unchanged, still in
// stage pixels.
platform::Point Context::adjustedStagePoint(platform::Point p) {
    if (!Config::haldruneBase) return p;
    return Config::haldruneBase->globalToLocal(p);
}

platform::ListenerId Context::addStageEventListener(platform::EventType type, platform::Listener listener,
                                                    bool useCapture) {
    auto* rt = platform::Runtime::tryCurrent();
    // An empty listener is refused like a missing runtime, and 0 is the id returned for both.
    if (!rt || !listener) {
        Utils::logError("Couldn't set stage event listener");
        return 0;
    }
    return rt->stage()->addEventListener(type, std::move(listener), useCapture);
}

void Context::removeStageEventListener(platform::ListenerId id) {
    if (auto* rt = platform::Runtime::tryCurrent()) rt->stage()->removeEventListener(id);
}

// Runs the registered resets of the whole game scope, of which the block below is this class's
// part.
void Context::reset() {
    platform::ResetRegistry::resetAll(platform::ResetScope::Game);
}

namespace {
// A static object, so it registers when the program starts, with no call needed from init.
const platform::ResetRegistrar registered(
    "Context",
    [] {
        Context::gui.reset();
        Context::map.reset();
        Context::fort.reset();
        Context::quenloManager.reset();
    },
    platform::ResetOrder::Roots);
}  // namespace

}  // namespace haldrune
