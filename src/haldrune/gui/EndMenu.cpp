#include "haldrune/gui/EndMenu.h"

namespace haldrune {}  // namespace haldrune
