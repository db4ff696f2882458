#include "haldrune/gui/MissionMenu.h"

namespace haldrune {}  // namespace haldrune
