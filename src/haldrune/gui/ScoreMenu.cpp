#include "haldrune/gui/ScoreMenu.h"

namespace haldrune {}  // namespace haldrune
