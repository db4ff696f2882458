#include "haldrune/game/LogManager.h"

namespace haldrune {

void LogManager::init() {}
void LogManager::gameStarted() {}
void LogManager::Play() {}
void LogManager::reset() {
    enabled = false;
}

}  // namespace haldrune
