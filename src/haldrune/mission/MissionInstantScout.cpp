#include "haldrune/mission/MissionInstantScout.h"

namespace haldrune {

MissionInstantScout::MissionInstantScout(MapSquarePtr square) : MissionInstant(std::move(square)) {}

}  // namespace haldrune
