/*
 * Sets up the build that turns a square into an apartment block, open to builders of level 2 or
 * better.
 */
#include "haldrune/mission/MissionBuildApartment.h"

namespace haldrune {

MissionBuildApartment::MissionBuildApartment(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build an Apartment", "Built Apartment", "building an apartment",
             "Make more homes so more people can join our fort.");
    type = MapSquareType::apartment;
    needBuilders(2);
}

}  // namespace haldrune
