#pragma once

namespace haldrune {

// The analytics front. Analytics are switched off in this build.
class LogManager {
public:
    static inline bool enabled = false;
    static void init();
    static void gameStarted();
    static void Play();
    static void reset();
};

}  // namespace haldrune
