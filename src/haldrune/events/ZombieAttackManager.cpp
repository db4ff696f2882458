#include "haldrune/events/ZombieAttackManager.h"

#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

int ZombieAttackManager::surroundingThreat() {
    int threat = surroundingThreatIgnoreMob();
    if (ZombieMobManager::mobDistance() == 1) threat += ZombieMobManager::mobStrength();
    return threat;
}

int ZombieAttackManager::surroundingThreatIgnoreMob() {
    if (!Context::map) return 0;
    int zombies = 0;
    for (auto& sq : Context::map->attackingSquares())
        zombies += sq->numZombies();
    return zombies;
}

void ZombieAttackManager::zombiesAttack() {}

}  // namespace haldrune
