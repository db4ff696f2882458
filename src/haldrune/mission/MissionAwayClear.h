#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Killing the zombies on a square. A square emptied of them stays safe
// through the next night, long enough to reclaim it.
class MissionAwayClear : public MissionAway {
public:
    explicit MissionAwayClear(MapSquarePtr square);

    // The zombies this clear killed, once it has finished.
    int numZombiesKilled = 0;

    // The base checks, then: a scouted square without zombies is refused.
    bool canExecute() override;
    // The zombies this crew would kill now; a remainder of two or fewer dies
    // too.
    int killPower() const;

protected:
    int baseDanger() const override { return 15; }
    void subclassFinish() override;
    void addResults();
};

}  // namespace haldrune
