#include "haldrune/mission/MissionPlotCurePost.h"

namespace haldrune {

MissionPlotCurePost::MissionPlotCurePost(MapSquarePtr square) : MissionPost(std::move(square)) {}

}  // namespace haldrune
