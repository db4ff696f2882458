#include "haldrune/mission/MissionPlotLeave.h"

namespace haldrune {

MissionPlotLeave::MissionPlotLeave(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
