#include "haldrune/map/MapSquareGraphics.h"

namespace haldrune {

void MapSquareGraphics::disposeCache() {}

}  // namespace haldrune
