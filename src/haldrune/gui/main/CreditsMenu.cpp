#include "haldrune/gui/main/CreditsMenu.h"

namespace haldrune {}  // namespace haldrune
