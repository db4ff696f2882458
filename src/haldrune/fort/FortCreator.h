#pragma once

#include <string>
#include <vector>

#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"

namespace haldrune {

// New-game set-up of the fort.
class FortCreator {
public:
    static void createNew(const std::string& cityName, const std::string& difficulty, const QuenloPtr& leader,
                          const EquipTypePtr& equipType, const std::vector<QuenloPtr>& quenlos,
                          const std::vector<EquipmentPtr>& equipment);
};

}  // namespace haldrune
