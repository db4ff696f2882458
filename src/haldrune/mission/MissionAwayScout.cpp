#include "haldrune/mission/MissionAwayScout.h"

namespace haldrune {

MissionAwayScout::MissionAwayScout(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
