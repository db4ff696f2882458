#include "haldrune/mission/MissionAway.h"

#include <algorithm>

#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionAway::MissionAway(MapSquarePtr square) : Mission(std::move(square)) {}

bool MissionAway::canExecute() {
    return Mission::canExecute();
}

void MissionAway::finish() {
    Mission::finish();
}

int MissionAway::dangerRawCalculated() const {
    if (numQuenlos() < minQuenlosRequired) return 100;
    if (!isDangerous()) return 0;
    auto& fort = Context::fort;
    bool stealth = fort && fort->hasTech(MissionTech::TECH_ZOMBIE_STEALTH);
    bool antivenom = fort && fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM);
    int danger = baseDanger();
    if (square) {
        danger += (square->distanceFromFort() - 1) * (stealth ? 2 : 10);
        int zombies = std::clamp(square->numZombies(), 0, DifficultyManager::maxDangerousZombies());
        danger += 3 * static_cast<int>(Quenlo::getDiminishingPower(static_cast<int>(1.5 * zombies)));
        if (!square->isScouted()) danger += 15;
    }
    int defense = QuenloManager::getDefenseValue(quenlos, true);
    if (antivenom) defense = static_cast<int>(1.1 * defense);
    danger -= defense;
    if (numQuenlos() == 1) {
        auto& role = quenlos.front()->npcValue;
        if (role == Quenlo::NPC_SELFISH_BLACKMAILER || role == Quenlo::NPC_SELFISH_DISCOVERER) danger += 25;
    }
    return danger;
}

bool MissionAway::missionFailed() const {
    if (!result) return false;
    return numQuenlos() - static_cast<int>(result->killedQuenlos.size() + result->injuredQuenlos.size()) <= 0;
}

void MissionAway::doInjuryResult() {}

}  // namespace haldrune
