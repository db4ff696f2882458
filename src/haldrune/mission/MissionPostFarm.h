#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// Tending crops: one farmer adds bonusFood to the fort's daily food while
// the post runs. Winter ends it.
class MissionPostFarm : public MissionPost {
public:
    explicit MissionPostFarm(MapSquarePtr square);
    // 2 with pesticides researched, else 1.
    int bonusFood() const;
    bool canExecute() override;
    // +1 Scavenging for the crew; in winter the farmer stops, with a report.
    void advance() override;
};

}  // namespace haldrune
