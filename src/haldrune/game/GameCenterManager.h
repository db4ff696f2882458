#pragma once

namespace haldrune {

// Achievements and the game-services interface (inert in this build).
class GameCenterManager {
public:
    static void init();
    static void reset();
};

}  // namespace haldrune
