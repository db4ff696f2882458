#include "haldrune/map/MapSquareGraphics.h"

namespace haldrune {

void MapSquareGraphics::disposeCache() {}

void MapSquareGraphics::reset() {
    isWinter = false;
    disposeCache();
}

}  // namespace haldrune
