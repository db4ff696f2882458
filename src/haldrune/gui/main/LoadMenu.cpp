#include "haldrune/gui/main/LoadMenu.h"

namespace haldrune {}  // namespace haldrune
