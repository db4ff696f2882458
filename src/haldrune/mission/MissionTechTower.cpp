/*
 * Offers three tower technologies in turn and, when one of the later two is completed, converts
 * the towers already on the map. The constructor's initChain call picks the step, and
 * subclassFinish reports it, changes the squares and then lets MissionTech record it.
 */
#include "haldrune/mission/MissionTechTower.h"

#include <string>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {

// Every square of the map of one type, held or not, becomes the other.
void upgradeTowers(const MapSquareTypePtr& from, const MapSquareTypePtr& to) {
    if (!Context::map) return;
    // Walks a copy of the list, so the loop holds even if setType changes allSquares. Types are
    // compared by pointer, so a square matches only if it holds the very type object given.
    for (auto& sq : Utils::cloneVector(Context::map->allSquares))
        if (sq->type() == from) sq->setType(to);
}

}  // namespace

MissionTechTower::MissionTechTower(MapSquarePtr square) : MissionTech(std::move(square)) {
    // Watchtowers must come before bunkers and bunkers before turrets, because each upgrade below
    // starts from the type the step before it left on the map.
    initChain({
        {TECH_TOWER, "Research Watchtowers", "Develop blueprints for towers that our builders can construct.",
         "researching watchtowers"},
        {TECH_TOWER_BUNKER, "Research Bunkers",
         "Add +" + std::to_string(Fort::BUILDING_DEFENSE_BONUS) +
             " defensive structures to all of our watchtowers.",
         "researching bunkers"},
        {TECH_TOWER_TURRET, "Research Turrets",
         "Add machine gun turrets to the top of all of our watchtowers.", "researching turrets"},
    });
}

void MissionTechTower::subclassFinish() {
    if (result) {
        if (techType == TECH_TOWER) {
            result->addText(
                "[We] drew up blueprints for towers. Our builders can put them up, and each one can scout "
                "once per turn.");
        } else if (techType == TECH_TOWER_BUNKER) {
            result->addText("[We] designed bunkers for our watchtowers. Each tower adds +" +
                            std::to_string(Fort::BUILDING_DEFENSE_BONUS) + " to the fort's defense.");
            // Only plain towers change; the first step has no such call, as it converts nothing.
            upgradeTowers(MapSquareType::tower, MapSquareType::towerBunker);
        } else if (techType == TECH_TOWER_TURRET) {
            result->addText(Player::harshLanguage()
                                ? "[We] bolted machine gun turrets on top of every tower. Let the damn "
                                  "zombies come."
                                : "[We] bolted machine gun turrets on top of every tower. Let the zombies "
                                  "come.");
            // Starts from bunkers alone: a square that is still a plain tower at this moment is
            // passed over and stays one.
            upgradeTowers(MapSquareType::towerBunker, MapSquareType::towerTurret);
        }
    }
    MissionTech::subclassFinish();
}

}  // namespace haldrune
