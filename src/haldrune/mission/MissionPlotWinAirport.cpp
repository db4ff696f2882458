/*
 * Turns a long building job into a win. The crew's Building skill shortens the thirty-day base,
 * and the finish changes the heliport's square, scouts the city, rewrites the report as a win and
 * then ends the game through EndMenu. The key handed to EndMenu is the one canShow tests to
 * withdraw the offer.
 */
#include "haldrune/mission/MissionPlotWinAirport.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

MissionPlotWinAirport::MissionPlotWinAirport(MapSquarePtr square) : Mission(std::move(square)) {
    buttonTitle = "Fix the Helicopter";
    missionResultTitle = "Helicopter Fixed";
    actionText = "fixing the helicopter";
    maxDaysRequired = 30;
    bestQuenloSkills = {Quenlo::SKILL_BUILDING};
    icon = ICON_BUILD;
    buttonTooltip = "Win the game by fixing the helicopter.";
    tipText = "Win the game by fixing the helicopter. Extra Builders speed up building time.";
}

bool MissionPlotWinAirport::canShow() const {
    auto& fort = Context::fort;
    return fort && fort->hasPlot(PlotAirport::FIXING_READY) &&
           !fort->hasPlot(PlotAirport::WIN_FIXED_HELICOPTER);
}

// Each threshold belongs to the higher band: 59 saves 2 days, 60 saves 3. Below 10 a builder saves
// nothing.
int MissionPlotWinAirport::builderBonus(int building) {
    if (building >= 100) return 4;
    if (building >= 60) return 3;
    if (building >= 30) return 2;
    if (building >= 10) return 1;
    return 0;
}

// Returns -1 while the crew is too small to start. Otherwise each member's saving is taken off the
// base: builders of 100, 60 and 10 give 30 - 4 - 3 - 1 = 22 days.
int MissionPlotWinAirport::daysRequiredCalculated() const {
    if (numQuenlos() < minQuenlosRequired) return -1;
    int days = maxDaysRequired;
    for (auto& q : quenlos)
        days -= builderBonus(q->getSkillValue(Quenlo::SKILL_BUILDING));
    return static_cast<int>(Utils::minMax(days, 5));
}

void MissionPlotWinAirport::subclassFinish() {
    if (square) square->setType(MapSquareType::airport);
    // Squares of type outside are skipped, and squares already scouted are not set again.
    if (Context::map)
        for (auto& sq : Context::map->allSquares)
            if (sq->type() != MapSquareType::outside && !sq->isScouted()) sq->setScouted(true);
    // Earlier candidate texts are dropped first, so that the win text added below is not competing
    // with them.
    result->possibleText.clear();
    result->setTitle(missionResultTitle);
    result->type = Result::TYPE_WIN;
    result->addText(
        "The helicopter works! [Name] took it up and flew over the whole of [CityName], and there is still "
        "enough fuel to carry five people one way to another city.");
    if (Context::fort) Context::fort->addPlot(PlotAirport::AIRPORT_END);
    EndMenu::winGame(PlotAirport::WIN_FIXED_HELICOPTER);
}

}  // namespace haldrune
