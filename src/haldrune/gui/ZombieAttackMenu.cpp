#include "haldrune/gui/ZombieAttackMenu.h"

namespace haldrune {}  // namespace haldrune
