/*
 * Fills in the build mission for a hospital: its texts, its square type and a call for four
 * builders.
 */
#include "haldrune/mission/MissionBuildHospital.h"

namespace haldrune {

MissionBuildHospital::MissionBuildHospital(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a Hospital", "Built a Hospital", "building a a hospital",
             "Having a hospital can save people from disease and death.");
    type = MapSquareType::hospital;
    needBuilders(4);
}

}  // namespace haldrune
