#pragma once

#include <optional>
#include <string>

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The ending pictures, won or lost.
// Placeholder, not finished: the endings are still to be built; only the flag that one shows,
// the ending's story flag and the autosave of a won ending exist.
class EndMenu : public Menu {
public:
    using Menu::Menu;
    static inline bool showingEnd = false;
    // The ending opened last in this game, for the driver and the tests.
    static inline std::optional<std::string> lastEnding;

    // Opens a won ending: sets its story flag (so each ending comes once per
    // game) and autosaves.
    static void winGame(const std::string& ending);
    // Opens the losing ending; nothing is saved.
    static void loseGame();

    static void reset() {
        showingEnd = false;
        lastEnding.reset();
    }
};

}  // namespace haldrune
