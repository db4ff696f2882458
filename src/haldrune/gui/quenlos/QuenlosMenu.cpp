#include "haldrune/gui/quenlos/QuenlosMenu.h"

namespace haldrune {}  // namespace haldrune
