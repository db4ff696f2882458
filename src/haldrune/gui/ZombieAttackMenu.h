#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Quenlo;
class MapSquare;
class ZombieAttackVignette;

// The figures of one night attack, as the scene shows them.
struct ZombieAttack {
    int strength = 0;
    int defense = 0;
    std::vector<std::shared_ptr<Quenlo>> defenders;
    double danger = 0;
    std::vector<std::shared_ptr<Quenlo>> killed;
    std::vector<std::shared_ptr<MapSquare>> lostSquares;
};

// The night attack scene: the danger and the horde's strength, then a
// vignette of what the attack cost; DONE or a key opens the results pages.
// Its art is built with the first attack handed over and freed when the
// show-attack setting goes off.
class ZombieAttackMenu : public Menu {
public:
    using Menu::Menu;
    // An attack waits to be shown or is showing.
    static inline bool attacking = false;

    // Shows the scene (nothing while an ending shows or with the setting
    // off): a fade, and the scene at its midpoint.
    static void showAttack();

    // The night attack hands over its figures for the scene; nothing when
    // the show-attack setting is off.
    static void setZombieAttack(int strength, int defense, std::vector<std::shared_ptr<Quenlo>>& defenders,
                                double danger, const std::vector<std::shared_ptr<Quenlo>>& killed,
                                const std::vector<std::shared_ptr<MapSquare>>& lostSquares);

    // The attack last handed over.
    static inline ZombieAttack lastAttack;

    void show() override;
    // Closes the scene and opens the results pages.
    void hide() override;
    void create();
    void destroy();
    bool hasArt() const { return gfx_ != nullptr; }

    void finishShow();
    void menuClicked();
    void keyPressed();
    void skipToEnd();
    bool showingResults() const;
    const std::shared_ptr<ZombieAttackVignette>& vignette() const { return vignette_; }
    // Shows the named vignette in place of the chosen one, its captions
    // filled for the attack being shown (the test kit's way to look at
    // each); false when it was not built.
    bool useVignette(const std::string& name);

    static void reset() {
        attacking = false;
        lastAttack = {};
    }

private:
    void enterFrame();
    void stopFrames();

    bool clickedOnce_ = false;
    std::shared_ptr<ZombieAttackVignette> vignette_;
    platform::ListenerId clickListener_ = 0, keyListener_ = 0, frameListener_ = 0;
};

}  // namespace haldrune
