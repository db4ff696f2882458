#include "haldrune/mission/MissionPlotEmbracePreach.h"

namespace haldrune {

MissionPlotEmbracePreach::MissionPlotEmbracePreach(MapSquarePtr square) : MissionPost(std::move(square)) {}

}  // namespace haldrune
