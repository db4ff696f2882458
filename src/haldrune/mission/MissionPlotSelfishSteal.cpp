/*
 * Carries food out of the fort's stock one load at a time and keeps the running total as plot keys
 * on the fort. The stock pays when the mission starts, gets the load back if a running mission is
 * cancelled, and is left alone at the finish. Finishing only moves the total up one step of 25 and
 * picks the report to match.
 */
#include "haldrune/mission/MissionPlotSelfishSteal.h"

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

namespace {

// Answers false while there is no fort, so a missing game reads the same as a key not yet earned.
bool has(const std::string& key) {
    return Context::fort && Context::fort->hasPlot(key);
}

// The amount is signed: start passes a negative load and cancel the same load as a positive one.
// The top bar is refreshed at once, but only when a GUI exists.
void moveFood(int amount) {
    if (!Context::fort) return;
    Context::fort->setNumFood(Context::fort->numFood() + amount);
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

}  // namespace

MissionPlotSelfishSteal::MissionPlotSelfishSteal(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Stash Stolen Food";
    missionResultTitle = "Stashed Stolen Food";
    actionText = "stashing stolen food";
    buttonTooltip = "Steal 25 food from the fort and hide it in your personal stash.";
    bestQuenloSkills = {Quenlo::SKILL_NONE};
    icon = ICON_RECRUIT;
    maxDaysRequired = 1;
    minQuenlosRequired = 1;
    maxQuenlos = 1;
    requiredNpc = Quenlo::NPC_MAIN_LEADER;
}

bool MissionPlotSelfishSteal::canShow() const {
    return has(PlotSelfish::HAS_BANK);
}

bool MissionPlotSelfishSteal::canExecute() {
    if (!Mission::canExecute()) return false;
    // A set reason means refusal, so one assignment both decides the answer and clears any reason
    // left from an earlier check.
    executeDeniedReason = PlotSelfish::cantExecuteStashReason();
    return !executeDeniedReason;
}

void MissionPlotSelfishSteal::start() {
    Mission::start();
    moveFood(-PlotSelfish::STASH_LOAD);
}

void MissionPlotSelfishSteal::cancel() {
    // A mission that never started was never charged, and a finished or
    // cancelled one has nothing left to give back.
    if (started() && !finished) moveFood(PlotSelfish::STASH_LOAD);
    Mission::cancel();
}

void MissionPlotSelfishSteal::subclassFinish() {
    using P = PlotSelfish;
    // The highest total is tested first because lower keys stay set here. With 25 and 50 both
    // held, the second test matches and adds 75; testing 25 first would add 50 again on every
    // later load.
    if (has(P::STOLEN_FOOD_75))
        Context::fort->addPlot(P::STOLEN_FOOD_100);
    else if (has(P::STOLEN_FOOD_50))
        Context::fort->addPlot(P::STOLEN_FOOD_75);
    else if (has(P::STOLEN_FOOD_25))
        Context::fort->addPlot(P::STOLEN_FOOD_50);
    else
        Context::fort->addPlot(P::STOLEN_FOOD_25);

    // These tests run after the new key is added, so they describe the load just stored. The third
    // load has just set 75 and gets the vault text; the first has only 25 and falls through to the
    // last branch.
    if (has(P::STOLEN_FOOD_100))
        result->addText(
            "That's all the food I can carry up to the cabin. From here on I'll learn to hunt and "
            "fish.");
    else if (has(P::STOLEN_FOOD_75))
        result->addText("Another load stored in the vault, and nobody has caught on.");
    else if (has(P::STOLEN_FOOD_50))
        result->addText("Another load in the stash. Everyone believed me when I said the rats got into it.");
    else
        awayreport::addPair(
            *result,
            "I fixed the damn inventory log so this food never existed. I'll be eating it in my "
            "cabin next year.",
            "I fixed the inventory log so this food never existed. I'll be eating it in my cabin "
            "next year.");
    result->showReportingQuenlo();
}

}  // namespace haldrune
