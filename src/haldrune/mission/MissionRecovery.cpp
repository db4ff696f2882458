#include "haldrune/mission/MissionRecovery.h"

#include <algorithm>

#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

MissionRecovery::MissionRecovery(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Recovering from Injury";
    missionResultTitle = "Injury Healed";
    actionText = "recovering from injury";
    buttonTooltip = "Rest and heal after an injury.";
    icon = ICON_RECOVER;
    maxDaysRequired = 3;
    isCancellable = false;
    reportWhenLastQuenloIsHurt = false;
}

void MissionRecovery::addQuenlo(const QuenloPtr& quenlo) {
    Mission::addQuenlo(quenlo);
    if (quenlo) buttonTooltip = quenlo->quenloName() + " needs time to rest and heal.";
}

void MissionRecovery::start() {
    // Never lowers the square's safety: a square safe for good (a story's
    // laboratory, say) must stay so, or the loss check and the story that
    // looks for it would see an ordinary square.
    if (square && Context::fort) square->safeUntilDay = std::max(square->safeUntilDay, Context::fort->day);
    Mission::start();
}

int MissionRecovery::daysRequiredCalculated() const {
    if (numQuenlos() == 0) return -1;
    int days = Mission::daysRequiredCalculated();
    if (square && square->type() == MapSquareType::hospital) --days;
    return days;
}

void MissionRecovery::advance() {
    Mission::advance();
    if (!finished) PlotManager::plotSelfish->stealMedicalSupplies(shared_from_this());
}

}  // namespace haldrune
