/*
 * Sends a crew into the story's laboratory and closes that part of the story when they finish. The
 * finish records EXPLORED_LAB, writes the report according to whether anybody died, and hands the
 * square to the zombies. The plot and the loss of the square do not depend on how the crew fared.
 */
#include "haldrune/mission/MissionPlotCureInvestigate.h"

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

namespace {
// Put in place of whatever count the square had, not added to it.
constexpr int ZOMBIES_LEFT_BEHIND = 5;
}  // namespace

MissionPlotCureInvestigate::MissionPlotCureInvestigate(MapSquarePtr square) : MissionAway(std::move(square)) {
    buttonTitle = "Investigate the Lab";
    missionResultTitle = "Lab Investigated";
    actionText = "investigating the lab";
    buttonTooltip = "What has the doctor been doing in secret for so long?";
    tipText = "What has the doctor been doing in secret for so long? This might be dangerous.";
    bestQuenloSkills = {Quenlo::SKILL_SOLDIERING};
    icon = ICON_KILL;
    maxDaysRequired = 1;
    minDaysRequired = 1;
    minQuenlosRequired = 1;
    maxQuenlos = 0;
}

bool MissionPlotCureInvestigate::canShow() const {
    auto& fort = Context::fort;
    // Compares the square itself, not its type, so other laboratories never offer this mission.
    if (!fort || !square || square != PlotCure::lab()) return false;
    return fort->hasPlot(PlotCure::EXPLORE_AVAILABLE) && !fort->hasPlot(PlotCure::EXPLORED_LAB);
}

void MissionPlotCureInvestigate::subclassFinish() {
    auto& fort = Context::fort;
    // Recorded before the result is looked at, so a deadly trip also counts and canShow does not
    // offer the mission again.
    if (fort) fort->addPlot(PlotCure::EXPLORED_LAB);
    if (result) {
        // With several dead, the first in the list is the one passed along with the text. Each
        // pair tells the same story twice, in a harsher and a milder wording.
        if (!result->killedQuenlos.empty()) {
            result->setTitle(std::string("Lab Investigated"));
            awayreport::addPair(
                *result,
                PlotCure::SCIENTIST_NAME +
                    " had been playing with live zombies until the damn things broke loose and "
                    "took the place over. [CasualName] got out with his research notes before "
                    "the bite got [him]. We've started translating them.",
                PlotCure::SCIENTIST_NAME +
                    " had been playing with live zombies until they broke loose and took the "
                    "place over. [CasualName] got out with his research notes before the bite "
                    "got [him]. We've started translating them.",
                result->killedQuenlos.front());
        } else {
            awayreport::addPair(
                *result,
                "The doctor's damn zombies broke loose and killed him and his assistant. We got "
                "out with his notes, but they're all in Russian. We've started translating them.",
                "The doctor's zombies broke loose and killed him and his assistant. We got out "
                "with his notes, but they're all in Russian. We've started translating them.");
        }
        // Counts the lost laboratory in the report, for both outcomes; the square itself is given
        // up below.
        result->addStatChange(Result::STAT_SQUARES, -1);
    }
    if (square) {
        // Lost to the zombies: no longer safe, no longer ours.
        square->setPermasafe(false);
        square->setFortified(false);
        square->setNumZombies(ZOMBIES_LEFT_BEHIND);
    }
}

}  // namespace haldrune
