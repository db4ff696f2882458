#include "haldrune/gui/ZombieAttackMenu.h"

#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("ZombieAttackMenu", &ZombieAttackMenu::reset);
}  // namespace

void ZombieAttackMenu::showAttack() {
    if (EndMenu::showingEnd) return;
    // Until the scene is drawn it closes at once.
    attacking = false;
    ResultsMenu::showResults();
}

}  // namespace haldrune
