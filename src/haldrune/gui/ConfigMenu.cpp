#include "haldrune/gui/ConfigMenu.h"

namespace haldrune {}  // namespace haldrune
