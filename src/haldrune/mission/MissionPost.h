#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// A standing job inside the fort: it never finishes and ends only when
// cancelled. Nothing is frozen at its start, and no day is counted.
class MissionPost : public Mission {
public:
    explicit MissionPost(MapSquarePtr square);
    void saveState() override {}
    // -1 without a crew, else 99; a crew above the kind's maximum leaves it
    // at 99 (planning refuses START on the count instead).
    int daysRequiredCalculated() const override;
    void advance() override;
    // A post is only ever cancelled.
    void subclassFinish() override;

protected:
    // Whether the kind's own step runs tonight. The night walks a copy of the
    // fort's missions, so a post cancelled earlier that night is still
    // offered; a post that was never started leaves the fort as other
    // missions do.
    bool worksTonight();
};

}  // namespace haldrune
