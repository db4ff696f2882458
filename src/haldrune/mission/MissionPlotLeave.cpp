#include "haldrune/mission/MissionPlotLeave.h"

#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/StartMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

MissionPlotLeave::MissionPlotLeave(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Leave the City";
    missionResultTitle = "Left the City";
    actionText = "leaving the city";
    bestQuenloSkills = {Quenlo::SKILL_LEADING};
    maxDaysRequired = 1;
    minQuenlosRequired = 2;
    maxQuenlos = 5;
    icon = ICON_RECRUIT;
    const bool constitution = Context::fort && Context::fort->hasPlot(PlotConstitution::WIN_CONSTITUTION);
    buttonTooltip = constitution ? TOOLTIP_CONSTITUTION : TOOLTIP_ESCAPE;
}

bool MissionPlotLeave::canShow() const {
    auto& fort = Context::fort;
    if (!fort || !square) return false;
    if (square->type() == MapSquareType::airport) return fort->hasPlot(PlotAirport::WIN_FIXED_HELICOPTER);
    return fort->hasPlot(PlotConstitution::WIN_CONSTITUTION);
}

void MissionPlotLeave::subclassFinish() {
    if (!Context::gui || !Context::gui->fadeoutMenu) {
        Utils::logError("No fade to leave the city through.");
        return;
    }
    // The rest of the day runs first for the old fort; autosaves, the results
    // pages and the attack scene wait for the restart.
    EndMenu::showingEnd = true;
    auto self = std::static_pointer_cast<MissionPlotLeave>(shared_from_this());
    Context::gui->fadeoutMenu->showScene([self] { self->restartGame(); });
}

void MissionPlotLeave::restartGame() {
    EndMenu::showingEnd = false;
    auto& fort = Context::fort;
    const int offset = fort ? fort->startDay + fort->day : 0;
    // Only the living go: one of the crew can still starve on the evening
    // they leave, and the dead carry nothing.
    std::vector<QuenloPtr> crew;
    std::vector<EquipmentPtr> items;
    for (auto& q : quenlos) {
        if (q->dead()) continue;
        crew.push_back(q);
        if (auto item = q->equipment()) items.push_back(item);
    }
    Context::resetGame();
    // After the main menu's showing that the reset asked for.
    Utils::onNextFrame(
        [crew, items, offset] {
            if (!Context::gui) return;
            if (auto screen = Context::gui->guiMain->getMenu<StartMenu>()) screen->start(crew, items, offset);
        },
        2);
}

}  // namespace haldrune
