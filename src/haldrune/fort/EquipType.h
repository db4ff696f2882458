#pragma once

#include <memory>

namespace haldrune {

// An item type.
class EquipType {};
using EquipTypePtr = std::shared_ptr<EquipType>;

}  // namespace haldrune
