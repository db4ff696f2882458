#include "haldrune/gui/main/StartMenu.h"

namespace haldrune {}  // namespace haldrune
