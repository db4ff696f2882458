#include "haldrune/gui/ZombieAttackMenu.h"

#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("ZombieAttackMenu", [] { ZombieAttackMenu::attacking = false; });
}  // namespace

}  // namespace haldrune
