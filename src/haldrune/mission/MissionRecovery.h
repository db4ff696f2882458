#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The mission an injured survivor lies in: three days, two at a hospital.
// The game makes it; the player can neither cancel nor edit it, and its
// healing makes no report.
class MissionRecovery : public Mission {
public:
    explicit MissionRecovery(MapSquarePtr square);
    void addQuenlo(const QuenloPtr& quenlo) override;
    bool isEditable() const override { return false; }
    // Keeps the square safe at least until today, then starts as any mission.
    void start() override;
    int daysRequiredCalculated() const override;
    // Counts the day, then offers the selfish-leader story its chance.
    void advance() override;
    // Healing adds nothing: no text, so no page.
    void subclassFinish() override {}
};

}  // namespace haldrune
