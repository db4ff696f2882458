#include "haldrune/game/SaveManager.h"

namespace haldrune {

void SaveManager::loadPlayer() {}
void SaveManager::autosavePlayer() {}
void SaveManager::autosave() {}
bool SaveManager::hasAutosave() {
    return false;
}
void SaveManager::loadFort(int) {}
void SaveManager::reset() {}

}  // namespace haldrune
