#include "haldrune/events/ZombieMobManager.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

int ZombieMobManager::mobDistance() {
    if (!Context::fort || !Context::fort->zombieMobSquare) return -1;
    return Context::fort->zombieMobSquare->distanceFromFort();
}

int ZombieMobManager::mobStrength() {
    if (!Context::fort) return 0;
    int strength = 2 * Context::fort->day;
    if (Context::fort->inEndgame()) strength = static_cast<int>(strength * 1.5);
    return static_cast<int>(strength * DifficultyManager::mobStrengthMultiplier);
}

void ZombieMobManager::advanceMob() {}

}  // namespace haldrune
