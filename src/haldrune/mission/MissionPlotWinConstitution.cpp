#include "haldrune/mission/MissionPlotWinConstitution.h"

namespace haldrune {

MissionPlotWinConstitution::MissionPlotWinConstitution(MapSquarePtr square) : Mission(std::move(square)) {}

}  // namespace haldrune
