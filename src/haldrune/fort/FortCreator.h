#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"

namespace haldrune {

class Fort;

// Fills a freshly made fort with what a game starts with: food and morale,
// the leader and the starting team with their first item (or the survivors
// and items carried over to a new city), the difficulty's extra survivors,
// the reclaimed core at the centre of the city and the scouted ring around it.
class FortCreator {
public:
    // The default names the new-game screen offers.
    static const std::vector<std::string> CITY_NAMES;

    // A new game gives a leader (or none, for a random one) and the first
    // item's type; a move to a new city gives the carried survivors and items.
    static std::shared_ptr<Fort> createNew(const std::string& cityName, const std::string& difficulty,
                                           const QuenloPtr& leader, const EquipTypePtr& equipType,
                                           const std::vector<QuenloPtr>& quenlos,
                                           const std::vector<EquipmentPtr>& equipment);
};

}  // namespace haldrune
