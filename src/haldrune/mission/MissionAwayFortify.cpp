#include "haldrune/mission/MissionAwayFortify.h"

namespace haldrune {

MissionAwayFortify::MissionAwayFortify(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
