#pragma once

#include <memory>
#include <string>

#include "haldrune/gui/VanticButton.h"
#include "platform/display/container.h"

namespace platform {
class TextField;
}

namespace haldrune {

// The top bar: the fort's figures (survivors against houses, food and its
// daily balance, happiness, attack danger, squares against the goal), the
// tool buttons and END DAY. Not a screen: its art clip sits in its own layer.
// The figures change only through update.
class TopControls {
public:
    explicit TopControls(std::shared_ptr<platform::Container> gfx);
    ~TopControls();
    const std::shared_ptr<platform::Container>& gfx() const { return gfx_; }

    // Refreshes every figure and the END DAY caption; nothing until the map
    // has loaded and a fort and roster exist.
    void update();
    // Applies the frame-rate and log test flags to the two debug overlays.
    void initDebugText();
    // A tap on END DAY.
    void nextDayClicked();

    // The map's data overlay: danger tints on the scouted squares.
    bool showingOverlay = false;

    // The warnings the statistics print.
    static bool cityDanger();
    static bool quenloDanger();
    static bool foodDanger();
    static bool moraleDanger();

    // The food figure, "23(+2)": a balance of zero reads (+0).
    static std::string foodText(int food, int change);
    // The danger figure, rounded with halves upward: "13%".
    static std::string dangerText(double danger);
    // The frames per second of a sample of frames over that many milliseconds.
    static int framesPerSecond(int frames, int64_t millis);

    VanticButtonPtr buttonQuenlos, buttonFood, buttonDanger, buttonSquares, buttonMorale;
    VanticButtonPtr nextDayButton, buttonGear, buttonStats, buttonOverlay;

private:
    void statsPanelClicked(const std::string& panel);
    void overlayClicked();
    void frame();

    std::shared_ptr<platform::Container> gfx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<platform::TextField> debugTextFramerate_;
    std::shared_ptr<platform::TextField> debugTextLog_;
    platform::ListenerId frameListener_ = 0;
    int64_t prevTime_ = 0;
    int frameCount_ = 0;
};

}  // namespace haldrune
