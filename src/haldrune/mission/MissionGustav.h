#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The bank's hotline to the trader. Opening it cancels it and puts his
// offer on the results pages at once; it never takes a day or anybody.
class MissionGustav : public Mission {
public:
    explicit MissionGustav(MapSquarePtr square);
    bool canShow() const override;
    bool canExecute() override;
    void viewingInMissionMenu() override;
};

}  // namespace haldrune
