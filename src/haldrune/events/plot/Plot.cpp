#include "haldrune/events/plot/Plot.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

ResultPtr Plot::doPlot() {
    if (plotFinished()) return nullptr;
    if (!pointsStarted()) {
        try {
            return doPlotStart();
        } catch (const std::exception& e) {
            Utils::logError("Plot start err in " + plotName(), e);
            return nullptr;
        }
    }
    if (pointsInProgress()) {
        try {
            return doPlotPoints();
        } catch (const std::exception& e) {
            Utils::logError("Plot points err in " + plotName(), e);
            return nullptr;
        }
    }
    return doPlotEnd();
}

bool Plot::pointsInProgress() const {
    return pointsStarted() && points() < 5;
}

int Plot::points() const {
    int n = 0;
    for (auto& key : plotPointsList())
        if (hasPlot(key)) ++n;
    return n;
}

int Plot::timeSinceLastPlot(const std::vector<std::string>& flags) {
    int fewest = 99;
    if (!Context::fort) return fewest;
    for (auto& key : flags)
        if (Context::fort->hasPlot(key)) fewest = std::min(fewest, Context::fort->daysSincePlot(key));
    return fewest;
}

ResultPtr Plot::runRandomPlot(std::vector<std::function<ResultPtr()>> events) {
    Utils::randomizeVector(events);
    while (!events.empty()) {
        auto event = std::move(events.back());
        events.pop_back();
        if (auto report = event()) return report;
    }
    return nullptr;
}

MapSquarePtr Plot::getProtectedSquare(const MapSquareTypePtr& type) {
    if (!Context::fort) return nullptr;
    for (auto& sq : Context::fort->fortifiedSquares)
        if (sq->type() == type && sq->isPermasafe()) return sq;
    return nullptr;
}

void Plot::addPlot(const std::string& key) {
    if (Context::fort) Context::fort->addPlot(key);
}

bool Plot::hasPlot(const std::string& key) {
    return Context::fort && Context::fort->hasPlot(key);
}

bool Plot::minDaysSincePlot(const std::string& key, int days) {
    if (!hasPlot(key)) return false;
    return Context::fort->daysSincePlot(key) >= days;
}

bool Plot::plotMoreRecent(const std::string& a, const std::string& b) {
    if (!hasPlot(a)) return false;
    if (!hasPlot(b)) return true;
    return Context::fort->daysSincePlot(a) < Context::fort->daysSincePlot(b);
}

bool Plot::plotTooRecent(const std::string& key, int days) {
    return hasPlot(key) && Context::fort->daysSincePlot(key) < days;
}

}  // namespace haldrune
