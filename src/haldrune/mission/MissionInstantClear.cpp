#include "haldrune/mission/MissionInstantClear.h"

namespace haldrune {

MissionInstantClear::MissionInstantClear(MapSquarePtr square) : MissionInstant(std::move(square)) {}

}  // namespace haldrune
