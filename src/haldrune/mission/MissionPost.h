#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// A standing job inside the fort: it never finishes and ends only when
// cancelled. Nothing is frozen at its start.
class MissionPost : public Mission {
public:
    explicit MissionPost(MapSquarePtr square);
    void saveState() override {}
    int daysRequiredCalculated() const override;
};

}  // namespace haldrune
