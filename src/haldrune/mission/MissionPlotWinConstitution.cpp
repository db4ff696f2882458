/*
 * Runs the drafting from offer to victory. The offer depends on held squares and on the win key
 * being absent, while starting also needs a fortified square and enough happiness. Midway, advance
 * queues a separate report; the finish fills the mission's own result and passes the win key to
 * EndMenu.
 */
#include "haldrune/mission/MissionPlotWinConstitution.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

MissionPlotWinConstitution::MissionPlotWinConstitution(MapSquarePtr square) : Mission(std::move(square)) {
    missionResultTitle = "Constitution Written";
    buttonTitle = "Draft a Constitution";
    buttonTooltip = "Win the game by setting up a government for your new country.";
    actionText = "drafting a constitution";
    minQuenlosRequired = 5;
    maxDaysRequired = 10;
    icon = ICON_RECRUIT;
    bestQuenloSkills = {Quenlo::SKILL_LEADING};
}

// The win key is checked first, so the mission stays hidden after the win however many squares are
// held.
bool MissionPlotWinConstitution::canShow() const {
    if (Context::fort && Context::fort->hasPlot(PlotConstitution::WIN_CONSTITUTION)) return false;
    return PlotConstitution::enoughChunks() && Mission::canShow();
}

// Checks run in a fixed order and stop at the first failure, so the player sees one reason at a
// time: an unfortified square is named before low happiness. Happiness of exactly 50 passes.
bool MissionPlotWinConstitution::canExecute() {
    if (!Mission::canExecute()) return false;
    if (!square->isFortified()) {
        executeDeniedReason = "We need to fortify this " + square->squareName() + " first.";
        return false;
    }
    if (Context::fort && Context::fort->morale() < 50) {
        executeDeniedReason = "We need at least 50% happiness.";
        return false;
    }
    return true;
}

void MissionPlotWinConstitution::advance() {
    Mission::advance();
    // The day is read after the base step has run, so 5 is the count including tonight. A mission
    // that has just finished is skipped, since subclassFinish tells that part.
    if (finished || daysElapsed != 5) return;
    auto r = std::make_shared<Result>(Result::TYPE_MISSION, "Writing the Constitution", square, std::nullopt,
                                      nullptr, quenlos);
    r->addText(
        "Days of arguing over what the new government should look like and what its laws should say. [We] "
        "have settled on some kind of democracy, but [Name] keeps insisting that the zombies get rights "
        "too.");
    ResultsMenu::addResult(r);
}

void MissionPlotWinConstitution::subclassFinish() {
    // The headcount covers the whole fort, not only the drafters, and serves the text alone;
    // without a manager it falls back to 0.
    int living = Context::quenloManager ? Context::quenloManager->numLivingQuenlos() : 0;
    result->addText("[Our] group of " + Utils::getNumberText(living) +
                    " people has become something like a civilization. Happiness is sky-high, and a mission "
                    "from the City Hall can now send 5 people to start over in a new city.");
    // The happiness gain travels with the result instead of being set on the fort here.
    result->addMorale(100);
    result->type = Result::TYPE_WIN;
    EndMenu::winGame(PlotConstitution::WIN_CONSTITUTION);
}

}  // namespace haldrune
