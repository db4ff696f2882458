/*
 * Sends a crew to fetch the gang's defector and adds her to the fort if they succeed.
 * RESCUE_AVAILABLE opens the mission and RESCUE_COMPLETE closes it. The finish sets the second on
 * success alone, so a failed rescue can be tried again.
 */
#include "haldrune/mission/MissionPlotGangsRescue.h"

#include <cctype>

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"

namespace haldrune {

MissionPlotGangsRescue::MissionPlotGangsRescue(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Rescue The Gang Defector";
    missionResultTitle = "Gang Defector Rescued";
    actionText = "rescuing the gang defector";
    bestQuenloSkills = {Quenlo::SKILL_SOLDIERING};
    maxDaysRequired = 2;
    minQuenlosRequired = 1;
    icon = ICON_KILL;
    buttonTooltip = "Someone radioed from the Last Judgement Gang and needs our help to escape.";
}

bool MissionPlotGangsRescue::canShow() const {
    auto& fort = Context::fort;
    return MissionAway::canShow() && fort && fort->hasPlot(PlotGangs::RESCUE_AVAILABLE) &&
           !fort->hasPlot(PlotGangs::RESCUE_COMPLETE);
}

void MissionPlotGangsRescue::subclassFinish() {
    // Returns before the plot is set and the defector is made. If nobody was killed, no text is
    // added here.
    if (missionFailed()) {
        if (!result->killedQuenlos.empty())
            result->addText(
                "We haven't heard back from [guy] since we sent [him] to rescue the defector. Either "
                "it was a trap or the gang got [him]. We could try again.");
        return;
    }
    Context::fort->addPlot(PlotGangs::RESCUE_COMPLETE);
    auto outfit = Quenlo::getJobName(Quenlo::SKILL_SOLDIERING);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (auto& c : outfit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Her skill is a normal found one plus 30, so a pick of 20 makes 50.
    auto defector = QuenloManager::createAndAddQuenloSet(
        Quenlo::SKILL_SOLDIERING, DifficultyManager::pickFoundQuenloSkillValue() + 30,
        PlotGangs::DEFECTOR_NAME, false, "femalefacevantic", "femalehairvantic", "none", outfit,
        Quenlo::NPC_GANGS_DEFECTOR);
    result->addFoundQuenlo(defector);
    // One text is added, and deaths outrank injuries: with one killed and one injured, only the
    // death is told.
    if (!result->killedQuenlos.empty())
        result->addText("[Name] was killed by zombies on the way back, but the rescue succeeded: " +
                        defector->quenloName() + " has joined us.");
    else if (!result->injuredQuenlos.empty())
        result->addText(
            "[Name] was shot in the leg by the gang during the rescue, but otherwise it was a "
            "success.");
    else
        result->addText(defector->quenloName() +
                        " escaped with our help and joined the fort. She described life "
                        "with the gang as something akin to slavery.");
}

}  // namespace haldrune
