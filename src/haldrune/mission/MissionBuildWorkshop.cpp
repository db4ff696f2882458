/*
 * Fills in the build mission for a laboratory, with five builders, and adds BUILT_LAB to the
 * fort's plots after the base finish. Without a fort the base finish still runs and the plot is
 * skipped.
 */
#include "haldrune/mission/MissionBuildWorkshop.h"

#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"

namespace haldrune {

MissionBuildWorkshop::MissionBuildWorkshop(MapSquarePtr square) : MissionBuild(std::move(square)) {
    describe("Build a Laboratory", "Built a Laboratory", "building a lab",
             "Our Scientists need labs to research and build useful things.");
    type = MapSquareType::laboratory;
    needBuilders(5);
}

void MissionBuildWorkshop::subclassFinish() {
    MissionBuild::subclassFinish();
    if (Context::fort) Context::fort->addPlot(PlotCure::BUILT_LAB);
}

}  // namespace haldrune
