#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// The scientist's locked research post in his laboratory. Only the cure
// story makes it, and only its explosion ends it.
class MissionPlotCurePost : public MissionPost {
public:
    explicit MissionPlotCurePost(MapSquarePtr square);
    bool canShow() const override { return false; }
    bool isEditable() const override { return false; }
    // Each night every living member learns a little Science.
    void advance() override;
};

}  // namespace haldrune
