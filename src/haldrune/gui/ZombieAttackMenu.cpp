#include "haldrune/gui/ZombieAttackMenu.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Player.h"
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

void ZombieAttackMenu::setZombieAttack(int strength, int defense,
                                       std::vector<std::shared_ptr<Quenlo>>& defenders, double danger,
                                       const std::vector<std::shared_ptr<Quenlo>>& killed,
                                       const std::vector<std::shared_ptr<MapSquare>>& lostSquares) {
    if (!Player::showAttack()) return;
    // The scene lines the defenders up in a random order.
    Utils::randomizeVector(defenders);
    lastAttack = {strength, defense, defenders, danger, killed, lostSquares};
    attacking = true;
}

}  // namespace haldrune
