#include "haldrune/mission/MissionAwayHunt.h"

namespace haldrune {

MissionAwayHunt::MissionAwayHunt(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
