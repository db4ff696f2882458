/*
 * Builds the best kind of tower the fort has the technology for. One choice sets the texts and the
 * square type together, so the two cannot disagree.
 */
#include "haldrune/mission/MissionBuildTower.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionBuildTower::MissionBuildTower(MapSquarePtr square) : MissionBuild(std::move(square)) {
    chooseTower();
    needBuilders(3);
}

void MissionBuildTower::chooseTower() {
    auto& fort = Context::fort;
    // The order ranks the kinds: a fort with both technologies gets the turret, and one with
    // neither, or no fort at all, gets the watchtower.
    if (fort && fort->hasTech(MissionTech::TECH_TOWER_TURRET)) {
        describe("Build a Turret Tower", "Built a Turret Tower", "building a turret tower",
                 "Turret towers add to defense, and can scout or shoot zombies.");
        type = MapSquareType::towerTurret;
    } else if (fort && fort->hasTech(MissionTech::TECH_TOWER_BUNKER)) {
        describe("Build a Bunker tower", "Built a Bunker tower", "building a bunker tower",
                 "Bunker towers can scout and add to the fort's defense.");
        type = MapSquareType::towerBunker;
    } else {
        describe("Build a Watchtower", "Built a Watchtower", "building a watchtower",
                 "Watchtowers can scout nearby squares for free once per turn.");
        type = MapSquareType::tower;
    }
}

bool MissionBuildTower::canShow() const {
    return MissionBuild::canShow() && Context::fort && Context::fort->hasTech(MissionTech::TECH_TOWER);
}

void MissionBuildTower::subclassFinish() {
    // Must come before the base finish, which would otherwise run with the type chosen when the
    // mission was made.
    chooseTower();
    MissionBuild::subclassFinish();
}

}  // namespace haldrune
