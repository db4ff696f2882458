#pragma once

#include "haldrune/mission/MissionInstant.h"

namespace haldrune {

// A turret tower shoots up to 50 zombies on one scouted square nearby.
class MissionInstantClear : public MissionInstant {
public:
    static constexpr int MAX_KILLS = 50;
    explicit MissionInstantClear(MapSquarePtr square);

protected:
    // Scouted, with zombies or the horde on it.
    bool canTarget(const MapSquarePtr& square) const override;
    std::string resolve(const MapSquarePtr& target) override;
};

}  // namespace haldrune
