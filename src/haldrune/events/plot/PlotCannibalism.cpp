#include "haldrune/events/plot/PlotCannibalism.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"

namespace haldrune {

ResultPtr PlotCannibalism::doPlot() {
    return nullptr;
}

bool PlotCannibalism::hasPointsOrStarvation(int threshold) const {
    if (points() >= threshold) return true;
    auto& fort = Context::fort;
    if (!fort || fort->numFood() > 20) return false;
    return fort->hasPlot(SOMEONE_STARVED) && fort->daysSincePlot(SOMEONE_STARVED) <= 15;
}

bool PlotCannibalism::maybeWinGame() {
    return false;
}

ResultPtr PlotCannibalism::eatTheDead(const ResultPtr&, const MissionPtr&) {
    return nullptr;
}

ResultPtr PlotCannibalism::eatStarvedDead(const ResultPtr&) {
    return nullptr;
}

ResultPtr PlotCannibalism::eatKilledDog(const ResultPtr&, const EquipmentPtr&) {
    return nullptr;
}

ResultPtr PlotCannibalism::eatDeadGangMember() {
    return nullptr;
}

ResultPtr PlotCannibalism::eatRecruits(const ResultPtr&) {
    return nullptr;
}

}  // namespace haldrune
