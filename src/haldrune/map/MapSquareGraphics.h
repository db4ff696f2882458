#pragma once

namespace haldrune {

// The drawing of squares and its picture caches. The season flag lives here
// because the pictures follow it; the rules read it through Fort::isWinter.
class MapSquareGraphics {
public:
    static inline bool isWinter = false;

    static void disposeCache();

    // Spring again, no cached pictures (tests).
    static void reset();
};

}  // namespace haldrune
