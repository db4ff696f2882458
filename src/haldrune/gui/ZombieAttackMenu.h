#pragma once

#include <memory>
#include <vector>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Quenlo;
class MapSquare;

// The figures of one night attack, as the scene shows them.
struct ZombieAttack {
    int strength = 0;
    int defense = 0;
    std::vector<std::shared_ptr<Quenlo>> defenders;
    double danger = 0;
    std::vector<std::shared_ptr<Quenlo>> killed;
    std::vector<std::shared_ptr<MapSquare>> lostSquares;
};

// The night attack scene.
// Placeholder, not finished: the scene is still to be built; only the flag that it plays exists,
// the figures it is handed, and showing it goes straight on to the results pages.
class ZombieAttackMenu : public Menu {
public:
    using Menu::Menu;
    // Set by the night attack when it has something to show.
    static inline bool attacking = false;

    // Shows the attack scene, which opens the results pages when it closes;
    // nothing while an ending shows.
    static void showAttack();

    // The night attack hands over its figures for the scene; nothing when
    // the show-attack setting is off. Until the scene is drawn it only keeps
    // the figures and sets attacking.
    static void setZombieAttack(int strength, int defense, std::vector<std::shared_ptr<Quenlo>>& defenders,
                                double danger, const std::vector<std::shared_ptr<Quenlo>>& killed,
                                const std::vector<std::shared_ptr<MapSquare>>& lostSquares);

    // The attack last handed over.
    static inline ZombieAttack lastAttack;

    static void reset() {
        attacking = false;
        lastAttack = {};
    }
};

}  // namespace haldrune
