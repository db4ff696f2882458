#pragma once

#include "haldrune/mission/MissionPost.h"

namespace haldrune {

// The church writer's post: it lasts as long as the church, trains the
// writer's leading every day and cannot be changed or cancelled by the player.
class MissionPlotEmbracePreach : public MissionPost {
public:
    explicit MissionPlotEmbracePreach(MapSquarePtr square);
    // Only the church story makes it; no square offers it.
    bool canShow() const override { return false; }
    // +1 raw Leading for the crew, nothing else.
    void advance() override;
    bool isEditable() const override { return false; }
};

}  // namespace haldrune
