#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Talks the survivors waiting on a scouted square into joining the fort, as
// many as its free housing takes.
class MissionAwayRecruit : public MissionAway {
public:
    explicit MissionAwayRecruit(MapSquarePtr square);

    bool canShow() const override;
    bool canExecute() override;

    // The chance that the people here join, in percent (0..95; 100 in the
    // crazy-easy test mode).
    int recruitChance() const;

    int numQuenlosFound = 0;
    bool foundNpcBuilder = false;
    bool foundFamily = false;

protected:
    void subclassFinish() override;
    void addResults();

private:
    // Who joined in this finish, in the order they joined.
    std::vector<QuenloPtr> joined_;
    QuenloPtr builder_;
    // Survivors still waiting on the square when the finish began.
    int waitingBefore_ = 0;
};

}  // namespace haldrune
