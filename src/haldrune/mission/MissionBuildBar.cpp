/*
 * Sets up the build that turns a square into a bar, open to builders of level 3 or better.
 */
#include "haldrune/mission/MissionBuildBar.h"

namespace haldrune {

MissionBuildBar::MissionBuildBar(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a Bar", "Built a Bar", "building a bar",
             "A friendly place to meet, drink and forget the world outside for a while.");
    type = MapSquareType::bar;
    needBuilders(3);
}

}  // namespace haldrune
