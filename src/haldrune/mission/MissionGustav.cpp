/*
 * Offers a call to the merchant that acts as soon as it is viewed, not through a mission's usual
 * days. The fort's plots steer it: ENABLE_BANK makes it show, and a CALL_GUSTAV plot from today
 * blocks it.
 */
#include "haldrune/mission/MissionGustav.h"

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotMerchant.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"

namespace haldrune {

MissionGustav::MissionGustav(MapSquarePtr square) : Mission(std::move(square)) {
    missionResultTitle = "Call Gustav the Merchant";
    actionText = "calling Gustav";
    buttonTitle = "Call Gustav the Merchant";
    buttonTooltip = "Summon Gustav via an old teletype machine once per turn.";
    bestQuenloSkills = {Quenlo::SKILL_NONE};
    icon = ICON_SCAVENGE;
    maxDaysRequired = 0;
}

bool MissionGustav::canShow() const {
    return Mission::canShow() && Context::fort && Context::fort->hasPlot(PlotMerchant::ENABLE_BANK);
}

bool MissionGustav::canExecute() {
    if (!Mission::canExecute()) return false;
    // Zero days since the plot means the call was made today; from the next day on the check
    // passes again.
    if (Context::fort && Context::fort->hasPlot(PlotMerchant::CALL_GUSTAV) &&
        Context::fort->daysSincePlot(PlotMerchant::CALL_GUSTAV) == 0) {
        executeDeniedReason = "Can only be done once per turn.";
        return false;
    }
    return true;
}

void MissionGustav::viewingInMissionMenu() {
    auto& gui = Context::gui;
    if (gui && gui->missionMenu) gui->missionMenu->hide();
    // Cancelling may drop the last other reference to this mission, so this one keeps it alive
    // until the method returns.
    auto keep = shared_from_this();
    if (!finished) cancel();
    ResultsMenu::addResult(PlotManager::plotMerchant->callGustav(), true);
}

}  // namespace haldrune
