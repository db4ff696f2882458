/*
 * Keeps the church leader's post, which the player cannot cancel. Each advance on which
 * worksTonight holds gives one point of Leading training, without calling the base advance.
 */
#include "haldrune/mission/MissionPlotEmbracePreach.h"

#include "haldrune/fort/Quenlo.h"

namespace haldrune {

MissionPlotEmbracePreach::MissionPlotEmbracePreach(MapSquarePtr square) : MissionPost(std::move(square)) {
    buttonTitle = "Leading the Church";
    missionResultTitle = "Lead the Church";
    actionText = "leading the Church";
    buttonTooltip = "The Church of the Chosen ones controls this building now.";
    icon = ICON_RECRUIT;
    isCancellable = false;
}

void MissionPlotEmbracePreach::advance() {
    if (worksTonight()) trainQuenlos(Quenlo::SKILL_LEADING, 1);
}

}  // namespace haldrune
