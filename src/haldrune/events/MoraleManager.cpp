#include "haldrune/events/MoraleManager.h"

namespace haldrune {

void MoraleManager::doMorale() {}

}  // namespace haldrune
