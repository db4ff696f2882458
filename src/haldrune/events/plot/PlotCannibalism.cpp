#include "haldrune/events/plot/PlotCannibalism.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"

namespace haldrune {

bool PlotCannibalism::hasPointsOrStarvation(int threshold) const {
    if (points() >= threshold) return true;
    auto& fort = Context::fort;
    if (!fort || fort->numFood() > 20) return false;
    return fort->hasPlot(SOMEONE_STARVED) && fort->daysSincePlot(SOMEONE_STARVED) <= 15;
}

}  // namespace haldrune
