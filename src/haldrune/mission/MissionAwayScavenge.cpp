#include "haldrune/mission/MissionAwayScavenge.h"

namespace haldrune {

MissionAwayScavenge::MissionAwayScavenge(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
