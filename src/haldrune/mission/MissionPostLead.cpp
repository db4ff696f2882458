#include "haldrune/mission/MissionPostLead.h"

namespace haldrune {

MissionPostLead::MissionPostLead(MapSquarePtr square) : MissionPost(std::move(square)) {}

}  // namespace haldrune
