#pragma once

#include "haldrune/mission/MissionAway.h"

namespace haldrune {

// Reclaiming a square: walling it in makes it part of the fort. Offered next
// to the fort, and on a distant subway entrance while another one is ours.
class MissionAwayFortify : public MissionAway {
public:
    explicit MissionAwayFortify(MapSquarePtr square);

    // The base checks, then scouted, free of zombies and within reach.
    bool canExecute() override;
    bool isDangerous() const override { return false; }
    // Five days less the builders' bonus, at least one.
    int daysRequiredCalculated() const override;

protected:
    void subclassFinish() override;

private:
    // The texts of a reclaimed square that is no subway link.
    void addResults();
};

}  // namespace haldrune
