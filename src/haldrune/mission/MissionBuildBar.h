#pragma once

#include "haldrune/mission/MissionBuild.h"

namespace haldrune {

// Building a bar.
class MissionBuildBar : public MissionBuild {
public:
    explicit MissionBuildBar(MapSquarePtr square);
};

}  // namespace haldrune
