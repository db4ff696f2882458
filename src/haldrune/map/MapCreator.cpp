#include "haldrune/map/MapCreator.h"

namespace haldrune {

void MapCreator::createRandomMap() {}

}  // namespace haldrune
