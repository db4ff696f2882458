#include "haldrune/gui/StatsMenu.h"

namespace haldrune {}  // namespace haldrune
