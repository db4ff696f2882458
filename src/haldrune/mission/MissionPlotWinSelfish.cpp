#include "haldrune/mission/MissionPlotWinSelfish.h"

namespace haldrune {

MissionPlotWinSelfish::MissionPlotWinSelfish(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
