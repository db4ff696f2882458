#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Hunting for game on a field or in a park: a chance of food, better in
// winter, and practice with the guns.
class MissionAwayHunt : public MissionAway {
public:
    explicit MissionAwayHunt(MapSquarePtr square);

    // The food this hunt brought, once it has finished.
    int numFoodFound = 0;

    // The base rule, and only on fields and parks.
    bool canShow() const override;

protected:
    void subclassFinish() override;
    void addResults();
};

}  // namespace haldrune
