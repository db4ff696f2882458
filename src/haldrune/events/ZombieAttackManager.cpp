#include "haldrune/events/ZombieAttackManager.h"

#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

int ZombieAttackManager::surroundingThreat() {
    // The horde comes with the horde's own rules; until then it adds nothing.
    return surroundingThreatIgnoreMob();
}

int ZombieAttackManager::surroundingThreatIgnoreMob() {
    if (!Context::map) return 0;
    int zombies = 0;
    for (auto& sq : Context::map->attackingSquares())
        zombies += sq->numZombies();
    return zombies;
}

}  // namespace haldrune
