#include "haldrune/game/GameCenterManager.h"

namespace haldrune {

void GameCenterManager::init() {}
void GameCenterManager::reset() {}

}  // namespace haldrune
