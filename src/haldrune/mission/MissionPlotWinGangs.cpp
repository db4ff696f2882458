#include "haldrune/mission/MissionPlotWinGangs.h"

namespace haldrune {

MissionPlotWinGangs::MissionPlotWinGangs(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
