#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// Preaching at a church or bartending at a bar: now and then the fort's
// morale rises by one, the likelier the better its crew leads.
class MissionPostLead : public MissionPost {
public:
    explicit MissionPostLead(MapSquarePtr square);
    // 1 to 4, from the crew's summed shown Leading.
    int daysPerMorale() const;
    // Only while the top bar shows morale.
    bool canShow() const override;
    // +1 Leading for the crew, then morale +1 with chance 1 in daysPerMorale.
    void advance() override;
};

}  // namespace haldrune
