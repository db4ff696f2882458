#include "haldrune/mission/MissionPlotWinAirport.h"

namespace haldrune {

MissionPlotWinAirport::MissionPlotWinAirport(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
