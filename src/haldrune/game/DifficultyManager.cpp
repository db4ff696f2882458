#include "haldrune/game/DifficultyManager.h"

namespace haldrune {

void DifficultyManager::init(const std::string&, const std::string&) {}
void DifficultyManager::reset() {}

}  // namespace haldrune
