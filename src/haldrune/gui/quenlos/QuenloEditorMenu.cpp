#include "haldrune/gui/quenlos/QuenloEditorMenu.h"

namespace haldrune {}  // namespace haldrune
