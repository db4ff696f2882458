#pragma once

#include "haldrune/mission/MissionInstant.h"

namespace haldrune {

// A tower scouts one unscouted square nearby.
class MissionInstantScout : public MissionInstant {
public:
    explicit MissionInstantScout(MapSquarePtr square);

protected:
    // Not yet scouted.
    bool canTarget(const MapSquarePtr& square) const override;
    std::string resolve(const MapSquarePtr& target) override;
};

}  // namespace haldrune
