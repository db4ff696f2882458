#include "haldrune/gui/TutorialMenu.h"

namespace haldrune {}  // namespace haldrune
