/*
 * Sets up the build that turns a square into suburbs, with level 0 lifting the builder
 * restriction.
 */
#include "haldrune/mission/MissionBuildBurbs.h"

namespace haldrune {

MissionBuildBurbs::MissionBuildBurbs(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build Suburbs", "Built Suburbs", "building suburbs",
             "Make more homes so more people can join our fort.");
    type = MapSquareType::burbs;
    needBuilders(0);
}

}  // namespace haldrune
