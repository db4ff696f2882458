/*
 * Sets up a two-day search that one survivor can make. When it finishes, the story object supplies
 * a ready-made result, which goes straight to the results menu.
 */
#include "haldrune/mission/MissionPlotSelfishCabin.h"

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/gui/ResultsMenu.h"

namespace haldrune {

MissionPlotSelfishCabin::MissionPlotSelfishCabin(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Search the Cabin";
    missionResultTitle = "Searched the Cabin";
    actionText = "searching the cabin";
    buttonTooltip = "Look for your uncle's cabin in the woods.";
    bestQuenloSkills = {Quenlo::SKILL_NONE};
    icon = ICON_SCOUT;
    maxDaysRequired = 2;
    minQuenlosRequired = 1;
    maxQuenlos = 0;
}

// PlotManager::plotSelfish has to be set by the time the search ends, because it is used directly
// here.
void MissionPlotSelfishCabin::subclassFinish() {
    // The story's page tells it; the mission's own report stays blank.
    ResultsMenu::addResult(PlotManager::plotSelfish->findCabinResult());
}

}  // namespace haldrune
