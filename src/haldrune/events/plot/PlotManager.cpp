#include "haldrune/events/plot/PlotManager.h"

#include <exception>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"

namespace haldrune {

std::vector<std::shared_ptr<Plot>> PlotManager::plotList() {
    // Not the order of the fields: the shuffle starts from this one.
    return {plotEmbrace,      plotCure,    plotGangs, plotAirport,    plotMerchant,
            plotConstitution, plotSelfish, plotOther, plotCannibalism};
}

void PlotManager::managePlots() {
    managePlots(plotList());
}

void PlotManager::managePlots(std::vector<std::shared_ptr<Plot>> stories) {
    auto& fort = Context::fort;
    if (Config::DISABLE_DAILY_EVENTS || !fort || fort->day < 6 || fort->lostTheGame()) return;
    Utils::randomizeVector(stories);
    ResultPtr report;
    while (!report && !stories.empty()) {
        auto story = stories.back();
        stories.pop_back();
        if (Config::DEBUG_MODE) {
            // Unguarded, so that a failing story shows itself; the day's own
            // guard still logs it.
            report = story->doPlot();
            continue;
        }
        try {
            report = story->doPlot();
        } catch (const std::exception& e) {
            Utils::logError(story->plotName() + " err ", e);
        }
    }
    // An untitled report ends the walk all the same, and is not shown.
    if (report && report->title()) ResultsMenu::addResult(report);
}

}  // namespace haldrune
