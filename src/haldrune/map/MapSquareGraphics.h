#pragma once

namespace haldrune {

// The drawing of squares and its picture caches.
class MapSquareGraphics {
public:
    static void disposeCache();
};

}  // namespace haldrune
