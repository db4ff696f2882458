#include "haldrune/mission/MissionAwayClear.h"

namespace haldrune {

MissionAwayClear::MissionAwayClear(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
