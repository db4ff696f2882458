/*
 * Plays a siege day by day. Each counted day turns the crew's danger into a number of losses and
 * draws that many members: none drawn means a quiet day, some drawn are killed, and the whole team
 * drawn means injuries and a cancelled war. If the crew lasts to the finish, the gang's story
 * closes, five recruits join and the game is won.
 */
#include "haldrune/mission/MissionPlotWinGangs.h"

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

MissionPlotWinGangs::MissionPlotWinGangs(MapSquarePtr square) : Mission(std::move(square)) {
    missionResultTitle = "Defeated Last Judgement";
    buttonTitle = "Attack Last Judgement";
    buttonTooltip = "Win the game by going to war with the Last Judgement Gang.";
    actionText = "attacking Last Judgement";
    minQuenlosRequired = 5;
    maxDaysRequired = 10;
    icon = ICON_KILL;
    bestQuenloSkills = {Quenlo::SKILL_SOLDIERING};
    // advance writes its own "War Failed" report when the whole team is hit, so the separate one
    // for the last injured member is turned off.
    reportWhenLastQuenloIsHurt = false;
    tipText = "Win the game by attacking the enemy's fort outside town.";
}

// Needs a fortified square, the war key and no win yet. The scan of the fort's missions then hides
// the offer on other squares while an unfinished war exists.
bool MissionPlotWinGangs::canShow() const {
    auto& fort = Context::fort;
    if (!Mission::canShow() || !fort || !square || !square->isFortified()) return false;
    if (!fort->hasPlot(PlotGangs::WAR_AVAILABLE) || fort->hasPlot(PlotGangs::WIN_DEFEATED_GANG)) return false;
    // One war at a time; this one, while being planned, does not count.
    for (auto& m : fort->missions)
        if (m.get() != this && !m->finished && dynamic_cast<const MissionPlotWinGangs*>(m.get()))
            return false;
    return true;
}

// Happiness is tested before soldiers, and its message names both needs, while the second message
// names soldiers only. The soldiers counted are the idle ones known to the manager, and a missing
// manager counts as a refusal.
bool MissionPlotWinGangs::canExecute() {
    if (!Mission::canExecute()) return false;
    if (Context::fort && Context::fort->morale() < 50) {
        executeDeniedReason =
            "We need at least 50% happiness and 5 available soldiers to start this mission.";
        return false;
    }
    if (!Context::quenloManager || Context::quenloManager->idleSoldiers().size() < 5) {
        executeDeniedReason = "We need 5 available soldiers to start this mission.";
        return false;
    }
    return true;
}

// Danger grows by one with each day of the fort and falls with the crew's defense. On day 60 a
// crew with defense 40 gets 50 + 60 - 40 = 70. Waiting makes the war harder, and so does losing
// members during it, since the value is worked out from the present crew.
int MissionPlotWinGangs::dangerRawCalculated() const {
    int day = Context::fort ? Context::fort->day : 0;
    return 50 + day - QuenloManager::getDefenseValue(quenlos);
}

void MissionPlotWinGangs::advance() {
    int before = daysElapsed;
    Mission::advance();
    // An unchanged count means the base step did not count a day, so no losses are due. A war
    // finished by that step also returns here, which spares the crew a draw on the final day.
    if (daysElapsed == before || finished) return;

    // A copy of the crew is kept, so that the comparison with the drawn members below uses the
    // size from before anyone is hurt.
    auto team = quenlos;
    int losses = FortUtils::getNumLosses(static_cast<int>(team.size()), danger());
    auto drawn = QuenloManager::pickQuenlosToHurt(losses, team);
    // A day without losses is reported only on days 4 and 7; other quiet days pass silently.
    if (drawn.empty()) {
        if (daysElapsed == 4 || daysElapsed == 7) {
            auto r = std::make_shared<Result>(Result::TYPE_MISSION, "War with Last Judgement", square);
            r->addText(daysElapsed == 4
                           ? "The siege goes well. We trade gunfire daily, and the gang is stuck inside and "
                             "running out of supplies."
                           : "The gang tried to break the siege. While they attacked on one side, we blew a "
                             "hole in the other side of their fort and let the undead in.");
            ResultsMenu::addResult(r);
        }
        return;
    }
    // Losing everyone is treated as a retreat: the members are injured instead of killed. This
    // also covers a team worn down to one, where a single loss is the whole team.
    if (drawn.size() == team.size()) {
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "War Failed", square, std::nullopt,
                                          drawn.front(), drawn);
        awayreport::addPair(
            *r,
            "[CasualName] dragged [himself] back to the fort all shot up and declared the war "
            "a total fucking failure. Next time, more firepower.",
            "[CasualName] dragged [himself] back to the fort all shot up and declared the war "
            "a total failure. Next time, more firepower.");
        for (auto& q : drawn)
            QuenloManager::maybeInjureQuenlo(q, 0, r, true);
        ResultsMenu::addResult(r);
        // Injuring the last of the team has already ended the war; this is
        // then a no-op.
        cancel();
        return;
    }
    auto r = std::make_shared<Result>(Result::TYPE_MISSION, "War with Last Judgement", square, std::nullopt,
                                      nullptr, drawn);
    // Only part of the team was drawn, so these members die and the siege goes on. With two drawn
    // from five, three fight on, and tomorrow's danger is worked out for those three.
    for (auto& q : drawn) {
        if (Context::quenloManager)
            Context::quenloManager->killQuenlo(q, "Killed during war with Last Judgement Gang");
        r->addKilledQuenlo(q);
    }
    r->addText(
        "[killedQuenloNames] [were] killed in the ongoing siege. We must not let [their] death[s] be in "
        "vain.");
    ResultsMenu::addResult(r);
}

void MissionPlotWinGangs::subclassFinish() {
    Context::fort->addPlot(PlotGangs::GANGS_END);
    result->addText(
        "After a week of fighting at the gang's fort, [we] stormed their headquarters and killed "
        "their leader, Father Kane. The gang disbanded, and some of their subjugated women joined "
        "[us].");
    result->type = Result::TYPE_WIN;
    // Skill and value are picked anew on each pass, so the five recruits can differ. Each one is
    // added to the fort and listed in the result.
    for (int i = 0; i < 5; ++i) {
        auto skill = DifficultyManager::pickFoundQuenloSkill();
        auto value = DifficultyManager::pickFoundQuenloSkillValue();
        result->addFoundQuenlo(QuenloManager::createAndAddQuenlo(skill, value, std::nullopt, false));
    }
    EndMenu::winGame(PlotGangs::WIN_DEFEATED_GANG);
}

}  // namespace haldrune
