#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// A story mission; the story line fills it in.
class MissionPlotCurePost : public MissionPost {
public:
    explicit MissionPlotCurePost(MapSquarePtr square);
    bool canShow() const override { return false; }
};

}  // namespace haldrune
