#pragma once

namespace haldrune {

// The music.
class MusicPlayer {
public:
    static void startMusic();
    static void setPaused(bool paused);
    static void reset();
};

}  // namespace haldrune
