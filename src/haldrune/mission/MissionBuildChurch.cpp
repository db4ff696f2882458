/*
 * Sets up the build that turns a square into a church and, once the shared build steps have run,
 * records the story flag BUILD_CHURCH on the fort if there is one.
 */
#include "haldrune/mission/MissionBuildChurch.h"

#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"

namespace haldrune {

MissionBuildChurch::MissionBuildChurch(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a Church", "Built a Church", "building a church",
             "Churches make people happy in these dark times.");
    type = MapSquareType::church;
    needBuilders(3);
}

void MissionBuildChurch::subclassFinish() {
    MissionBuild::subclassFinish();
    if (Context::fort) Context::fort->addPlot(PlotEmbrace::BUILD_CHURCH);
}

}  // namespace haldrune
