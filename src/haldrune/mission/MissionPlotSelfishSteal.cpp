#include "haldrune/mission/MissionPlotSelfishSteal.h"

namespace haldrune {

MissionPlotSelfishSteal::MissionPlotSelfishSteal(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
