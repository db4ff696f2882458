#include "haldrune/gui/ZombieAttackMenu.h"

#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"

namespace haldrune {

void ZombieAttackMenu::showAttack() {
    if (EndMenu::showingEnd) return;
    // Until the scene is drawn it closes at once.
    attacking = false;
    ResultsMenu::showResults();
}

}  // namespace haldrune
