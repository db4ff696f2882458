/*
 * Fills in the build mission for a farm, with the difficulty's food yield written into its
 * description when the mission is made.
 */
#include "haldrune/mission/MissionBuildFarm.h"

#include <string>

#include "haldrune/game/DifficultyManager.h"

namespace haldrune {

MissionBuildFarm::MissionBuildFarm(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a Farm", "Built a Farm", "building a farm",
             "Farms produce " + std::to_string(DifficultyManager::foodPerFarm()) + " food every day.");
    type = MapSquareType::farm;
    needBuilders(0);
}

}  // namespace haldrune
