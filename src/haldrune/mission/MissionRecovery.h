#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The mission an injured survivor lies in: three days, two at a hospital.
class MissionRecovery : public Mission {
public:
    explicit MissionRecovery(MapSquarePtr square);
    void addQuenlo(const QuenloPtr& quenlo) override;
    bool isEditable() const override { return false; }
    void start() override;
    int daysRequiredCalculated() const override;
};

}  // namespace haldrune
