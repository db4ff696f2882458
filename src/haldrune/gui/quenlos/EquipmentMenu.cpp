#include "haldrune/gui/quenlos/EquipmentMenu.h"

namespace haldrune {}  // namespace haldrune
