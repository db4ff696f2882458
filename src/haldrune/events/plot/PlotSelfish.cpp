#include "haldrune/events/plot/PlotSelfish.h"

#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"

namespace haldrune {

int PlotSelfish::extraFoodEatenPerTurn() {
    auto& fort = Context::fort;
    if (!fort) return 0;
    bool finished = !Context::quenloManager || !Context::quenloManager->getNpc(Quenlo::NPC_MAIN_LEADER) ||
                    fort->hasPlot(SELFISH_END);
    if (finished) return 0;
    return fort->hasPlot(BLACKMAIL) && !fort->hasPlot(BLACKMAILER_DEAD) ? 10 : 0;
}

}  // namespace haldrune
