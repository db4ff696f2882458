#include "haldrune/map/Map.h"

#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"

namespace haldrune {

void Map::loadComplete() {
    if (Context::gui) Context::gui->setMap(shared_from_this());
}

}  // namespace haldrune
