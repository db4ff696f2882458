#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Quenlo;
class Polaroid;

// The score screen after an ending: the final score from the game's
// counters, the ending recorded in the profile, and QUIT, KEEP PLAYING and
// VIEW SURVIVORS.
class ScoreMenu : public Menu {
public:
    using Menu::Menu;

    // The eleven terms of a final score, in the order the screen lists them.
    struct Score {
        int F = 0, M = 0, Z = 0, P = 0, K = 0, D = 0, L = 0, T = 0, W = 0;
        std::shared_ptr<Quenlo> top;  // none for an empty roster
        int32_t dayTerm = 0, squaresTerm = 0, foodTerm = 0, happinessTerm = 0, missionsTerm = 0,
                zombiesTerm = 0, topTerm = 0, livingTerm = 0, deadTerm = 0, techTerm = 0, endingsTerm = 0;
        int64_t raw() const;
        // The sum times the difficulty's multiplier, halves rounded up.
        int64_t total = 0;
    };
    // The score of the game in progress (nothing is recorded).
    static Score computeScore();
    // The sum times a multiplier, rounded to the nearest whole number with
    // halves towards positive infinity.
    static int64_t applyMultiplier(int64_t raw, double multiplier);

    // Computes, records and shows the final score of an ending (none for an
    // unknown win key).
    void showScore(const std::optional<std::string>& ending);

    double currentScore = 0;
    std::optional<std::string> currentEnding;
    // The top survivor's card.
    std::shared_ptr<Polaroid> polaroid;

    void gameCenterClicked() const;
    void quitClicked();
    void keepPlayingClicked();
    void viewQuenlosClicked();

protected:
    void build() override;

private:
    VanticButtonPtr sendScoreButton_, quitButton_, keepPlayingButton_, viewQuenlosButton_;
};

}  // namespace haldrune
