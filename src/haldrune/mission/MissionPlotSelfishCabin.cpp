#include "haldrune/mission/MissionPlotSelfishCabin.h"

namespace haldrune {

MissionPlotSelfishCabin::MissionPlotSelfishCabin(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
