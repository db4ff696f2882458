#include "haldrune/gui/SquareMenu.h"

namespace haldrune {}  // namespace haldrune
