#pragma once

#include <memory>

namespace haldrune {

// An item the fort holds.
class Equipment {};
using EquipmentPtr = std::shared_ptr<Equipment>;

}  // namespace haldrune
