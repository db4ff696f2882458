/*
 * Uses the research mission's machinery for a level 5 project whose finish wins the game. Plot
 * keys open the offer and close it again, and the finish writes the win text, records the story's
 * end and calls EndMenu.
 */
#include "haldrune/mission/MissionPlotWinCure.h"

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"

namespace haldrune {

MissionPlotWinCure::MissionPlotWinCure(MapSquarePtr square) : MissionTech(std::move(square)) {
    buttonTitle = "Cure Zombieism";
    missionResultTitle = "Zombieism Cured";
    actionText = "curing zombieism";
    buttonTooltip = "Win the game by curing zombieism for good.";
    icon = ICON_SCIENCE;
    techType = TECH_CURE;
    techLevel = 5;
    minDaysRequired = 5;
    maxDaysRequired = 99;
}

bool MissionPlotWinCure::canShow() const {
    auto& fort = Context::fort;
    return fort && fort->hasPlot(PlotCure::CURE_AVAILABLE) && !fort->hasPlot(PlotCure::WIN_CURE_RESEARCHED);
}

// The result is optional here: without one the text is skipped, but the end key and the win still
// go through. The key given to winGame is the one canShow checks.
void MissionPlotWinCure::subclassFinish() {
    if (result) {
        result->addText(
            "We did it: a true cure for zombieism! The whole fort has been inoculated, and an aerial "
            "distribution "
            "system will make sure no new zombies are ever made again.");
        result->type = Result::TYPE_WIN;
    }
    if (Context::fort) Context::fort->addPlot(PlotCure::SCIENTIST_END);
    EndMenu::winGame(PlotCure::WIN_CURE_RESEARCHED);
}

}  // namespace haldrune
