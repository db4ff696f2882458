#include "haldrune/fort/FortUtils.h"

namespace haldrune {

void FortUtils::calculateIsWinter() {}

}  // namespace haldrune
