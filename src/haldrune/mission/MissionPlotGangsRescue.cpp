#include "haldrune/mission/MissionPlotGangsRescue.h"

namespace haldrune {

MissionPlotGangsRescue::MissionPlotGangsRescue(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
