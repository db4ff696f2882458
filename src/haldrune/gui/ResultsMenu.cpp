#include "haldrune/gui/ResultsMenu.h"

namespace haldrune {}  // namespace haldrune
