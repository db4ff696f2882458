/*
 * Lets the main leader abandon the fort as a way to win. The offer is open between the cabin key
 * and either ending key, and only one escape may be under way. While the days pass, advance
 * reports sabotage to the fort without naming the culprit; the finish replaces the mission's
 * result, removes the leader and ends the game.
 */
#include "haldrune/mission/MissionPlotWinSelfish.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

MissionPlotWinSelfish::MissionPlotWinSelfish(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Escape To the Cabin";
    missionResultTitle = "Leader is Gone";
    actionText = "escaping to the cabin";
    buttonTooltip = "Win the game by moving to your uncle's cabin in the woods.";
    tipText = "Win the game by escaping to your cabin in the woods.";
    icon = ICON_RECRUIT;
    maxDaysRequired = 10;
    minQuenlosRequired = 1;
    maxQuenlos = 0;
    requiredNpc = Quenlo::NPC_MAIN_LEADER;
}

// Gives null when there is no manager, so callers must test the leader before using him.
QuenloPtr MissionPlotWinSelfish::mainLeader() {
    return Context::quenloManager ? Context::quenloManager->getNpc(Quenlo::NPC_MAIN_LEADER) : nullptr;
}

// Either the win key or the story's end key closes the offer for good. The scan then looks for
// another unfinished escape, so that the same leader is not offered two.
bool MissionPlotWinSelfish::canShow() const {
    auto& fort = Context::fort;
    if (!fort || !fort->hasPlot(PlotSelfish::CABIN_AVAILABLE) || fort->hasPlot(PlotSelfish::WIN_SELFISH) ||
        fort->hasPlot(PlotSelfish::SELFISH_END))
        return false;
    // One escape at a time; this one, waiting in planning, does not count.
    for (auto& m : fort->missions)
        if (m.get() != this && !m->finished && dynamic_cast<const MissionPlotWinSelfish*>(m.get()))
            return false;
    return true;
}

bool MissionPlotWinSelfish::canExecute() {
    if (!Mission::canExecute()) return false;
    auto leader = mainLeader();
    // Without a leader nobody can escape, so the case is logged and refused before his mission is
    // read below.
    if (!leader) {
        Utils::log("Main leader is null in bank.");
        executeDeniedReason = "Done with this.";
        return false;
    }
    // The leader may already be assigned to this very mission while it is planned, so only a
    // different, unfinished mission counts as busy.
    if (auto busy = leader->mission(); busy && busy.get() != this && !busy->finished) {
        executeDeniedReason = leader->casualName() + " is busy on another mission.";
        return false;
    }
    return true;
}

void MissionPlotWinSelfish::advance() {
    int before = daysElapsed;
    Mission::advance();
    // Comparing with the earlier count keeps a night that counts no day from repeating a report:
    // if the count stays at 1, the first sabotage is not told twice.
    if (finished || daysElapsed == before || (daysElapsed != 1 && daysElapsed != 6)) return;
    // The report takes all the living survivors, not the mission's crew, because the sabotage is
    // an event for the whole fort.
    auto living = Context::quenloManager ? Context::quenloManager->livingQuenlos : std::vector<QuenloPtr>{};
    auto report = std::make_shared<Result>(Result::TYPE_EVENT, "Bloody Sabotage", nullptr, std::nullopt,
                                           mainLeader(), living);
    if (daysElapsed == 1)
        report->addText(
            "Someone threw buckets of blood and offal over our walls last night. The stench is drawing "
            "frenzied zombies from miles around.");
    else
        awayreport::addPair(
            *report,
            "Someone sprayed \"Zombie-killing gang can kiss my ass\" all over the city. The gang "
            "has pulled its protection, and more undead are on their way.",
            "Someone sprayed \"Zombie-killing gang are losers\" all over the city. The gang has "
            "pulled its protection, and more undead are on their way.");
    ResultsMenu::addResult(report);
}

void MissionPlotWinSelfish::subclassFinish() {
    if (Context::fort) Context::fort->addPlot(PlotSelfish::SELFISH_END);
    auto leader = mainLeader();
    // A new result takes the place of the mission's own, so nothing gathered in the old one is
    // shown from here. The leader is its mentioned survivor, which is what lets
    // killMentionedQuenlo act on him below.
    result = std::make_shared<Result>(Result::TYPE_WIN, "Bloody Chaos", square, std::nullopt, leader);
    result->addText(
        "The chaos and the stench have finally died down, and things are cleared up with the gang. "
        "But [CasualName] is nowhere to be found. And my watch seems to have been stolen.");
    // The story is over already, so his death adds no story page.
    if (leader) result->killMentionedQuenlo("Moved to a secret cabin in the woods");
    // The win comes last, once the report is complete and the leader has been removed.
    EndMenu::winGame(PlotSelfish::WIN_SELFISH);
}

}  // namespace haldrune
