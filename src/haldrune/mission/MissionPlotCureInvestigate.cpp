#include "haldrune/mission/MissionPlotCureInvestigate.h"

namespace haldrune {

MissionPlotCureInvestigate::MissionPlotCureInvestigate(MapSquarePtr square)
    : MissionAway(std::move(square)) {}

}  // namespace haldrune
