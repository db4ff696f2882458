#include "haldrune/fort/FortCreator.h"

namespace haldrune {

void FortCreator::createNew(const std::string&, const std::string&, const QuenloPtr&, const EquipTypePtr&,
                            const std::vector<QuenloPtr>&, const std::vector<EquipmentPtr>&) {}

}  // namespace haldrune
