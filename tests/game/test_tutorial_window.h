#pragma once

#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TutorialMenu.h"

namespace testtutorial {

// The tutorial window lies above every screen while it shows and takes the
// clicks meant for them: OKAY through the queued messages until it is gone,
// as a player would.
inline void closeTutorialWindow() {
    auto& window = haldrune::Context::gui->tutorialMenu;
    for (int i = 0; i < 50 && window->showing(); ++i)
        window->hide();
}

}  // namespace testtutorial
