#include "haldrune/mission/MissionPlotWinCure.h"

namespace haldrune {

MissionPlotWinCure::MissionPlotWinCure(MapSquarePtr square) : MissionTech(std::move(square)) {
    techLevel = 5;
    minDaysRequired = 5;
}

}  // namespace haldrune
