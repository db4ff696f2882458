#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// Preaching at a church or bartending at a bar.
class MissionPostLead : public MissionPost {
public:
    explicit MissionPostLead(MapSquarePtr square);
};

}  // namespace haldrune
