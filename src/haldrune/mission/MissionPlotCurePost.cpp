/*
 * Keeps the scientist's post, which the player cannot cancel. Each advance on which worksTonight
 * holds gives one point of Science training; the base advance is not called, so nothing else
 * happens.
 */
#include "haldrune/mission/MissionPlotCurePost.h"

#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionPlotCurePost::MissionPlotCurePost(MapSquarePtr square) : MissionPost(std::move(square)) {
    buttonTitle = "Secret Research";
    missionResultTitle = "Finished Secret Research";
    actionText = "researching in secret";
    buttonTooltip = PlotCure::SCIENTIST_NAME + " took over this lab for his secret project.";
    icon = ICON_SCIENCE;
    isCancellable = false;
}

void MissionPlotCurePost::advance() {
    if (worksTonight()) trainQuenlos(Quenlo::SKILL_SCIENCE, 1);
}

}  // namespace haldrune
