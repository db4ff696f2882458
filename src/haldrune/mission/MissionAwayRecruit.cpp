#include "haldrune/mission/MissionAwayRecruit.h"

namespace haldrune {

MissionAwayRecruit::MissionAwayRecruit(MapSquarePtr square) : MissionAway(std::move(square)) {}

}  // namespace haldrune
