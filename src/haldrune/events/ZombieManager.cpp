#include "haldrune/events/ZombieManager.h"

#include "haldrune/Config.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/map/Map.h"

namespace haldrune {

void ZombieManager::advanceZombies() {
    ZombieAttackMenu::attacking = false;
    if (!Config::DISABLE_ZOMBIE_ATTACKS) {
        DayManager::setRandomPointer();
        ZombieAttackManager::zombiesAttack();
    }
    if (!Config::DISABLE_ZOMBIE_SPAWNMOVE) {
        DayManager::setRandomPointer();
        moveRegularZombies();
        DayManager::setRandomPointer();
        spawnRegularZombies();
        DayManager::setRandomPointer();
        ZombieMobManager::advanceMob();
    }
    bool overlay = Context::gui && Context::gui->topControls && Context::gui->topControls->showingOverlay;
    if (overlay && Context::map) Context::map->refreshAllDataOverlays();
}

int ZombieManager::numActiveZombies() {
    return 0;
}

MapSquarePtr ZombieManager::getToSquare(const MapSquarePtr&, const MapSquarePtr&, bool) {
    return nullptr;
}

void ZombieManager::moveRegularZombies() {}

void ZombieManager::spawnRegularZombies() {}

}  // namespace haldrune
