/*
 * Fills in the build mission for a school: its texts, its square type and a call for four
 * builders.
 */
#include "haldrune/mission/MissionBuildSchool.h"

namespace haldrune {

MissionBuildSchool::MissionBuildSchool(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a School", "Built a School", "building a school",
             "People can train at a school to increase their skills.");
    type = MapSquareType::school;
    needBuilders(4);
}

}  // namespace haldrune
