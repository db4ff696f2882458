#include "haldrune/gui/EndMenu.h"

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("EndMenu", &EndMenu::reset);
}  // namespace

void EndMenu::winGame(const std::string& ending) {
    Utils::log("Winning the game", ending);
    if (Context::fort) Context::fort->addPlot(ending);
    // Saved before the ending shows: once it does, autosaves keep out.
    SaveManager::autosave();
    showingEnd = true;
    lastEnding = ending;
}

void EndMenu::loseGame() {
    Utils::log("Losing the game");
    showingEnd = true;
    lastEnding = "lose";
}

}  // namespace haldrune
