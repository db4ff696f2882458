#pragma once

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The main leader's hidden two-day search for his uncle's cabin in the
// woods. Only the story makes it, on a forest square; it ends by starting
// the story's middle part.
class MissionPlotSelfishCabin : public Mission {
public:
    explicit MissionPlotSelfishCabin(MapSquarePtr square);
    bool canShow() const override { return false; }
    bool canExecute() override { return true; }
    bool isDangerous() const override { return false; }
    void subclassFinish() override;
};

}  // namespace haldrune
