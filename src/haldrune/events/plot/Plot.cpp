/*
 * Decides which phase of a story runs and supplies the helpers that stories build their events
 * from. Progress is read afresh from the flags on Context::fort at each call, so setting a flag is
 * what moves a story on. Derived stories override the phase hooks and the tests behind them; the
 * static helpers cover flags and their ages, questions with their outcomes, and food amounts.
 */
#include "haldrune/events/plot/Plot.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/AwayReport.h"

namespace haldrune {

// The finished test comes first, so a finished story stays silent whatever its points say. One
// call runs at most one phase: a fifth point set inside doPlotPoints leads to doPlotEnd on the
// next call. A start or points hook that throws is logged and counts as no event.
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

std::string Plot::phase() const {
    if (plotFinished()) return "finished";
    if (!pointsStarted()) return "start";
    return pointsInProgress() ? "points" : "end";
}

bool Plot::pointsInProgress() const {
    return pointsStarted() && points() < 5;
}

// Counted anew from the flags at each call. With six keys listed and three set this gives 3 and
// the middle part goes on; at 5 it ends, even with a key still unset.
int Plot::points() const {
    int n = 0;
    for (auto& key : plotPointsList())
        if (hasPlot(key)) ++n;
    return n;
}

// The starting 99 is also a ceiling: flags 3 and 10 days old give 3, while a single one 120 days
// old gives 99.
int Plot::timeSinceLastPlot(const std::vector<std::string>& flags) {
    int fewest = 99;
    if (!Context::fort) return fewest;
    for (auto& key : flags)
        if (Context::fort->hasPlot(key)) fewest = std::min(fewest, Context::fort->daysSincePlot(key));
    return fewest;
}

// The list is taken by value, so shuffling and emptying it leaves the caller's alone. A null
// report means the event cannot happen and the next is tried; the first real report ends the
// search, and the events behind it do not run.
ResultPtr Plot::runRandomPlot(std::vector<std::function<ResultPtr()>> events) {
    Utils::randomizeVector(events);
    while (!events.empty()) {
        auto event = std::move(events.back());
        events.pop_back();
        if (auto report = event()) return report;
    }
    return nullptr;
}

// Types are compared as shared pointers, so the square must hold the very same type object, not
// one with equal contents.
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

// Not the opposite of plotTooRecent: for an unset flag both are false. With days at 4, a flag 4
// days old passes here and one 3 days old is too recent.
bool Plot::minDaysSincePlot(const std::string& key, int days) {
    if (!hasPlot(key)) return false;
    return Context::fort->daysSincePlot(key) >= days;
}

// Fewer days means more recent. Two flags set on the same day give false either way round, as do
// two unset ones.
bool Plot::plotMoreRecent(const std::string& a, const std::string& b) {
    if (!hasPlot(a)) return false;
    if (!hasPlot(b)) return true;
    return Context::fort->daysSincePlot(a) < Context::fort->daysSincePlot(b);
}

bool Plot::plotTooRecent(const std::string& key, int days) {
    return hasPlot(key) && Context::fort->daysSincePlot(key) < days;
}

int Plot::daysSincePlot(const std::string& key) {
    return Context::fort ? Context::fort->daysSincePlot(key) : -1;
}

int Plot::today() {
    return Context::fort ? Context::fort->day : 0;
}

ResultWithOptionsPtr Plot::ask(const std::string& title, const QuenloPtr& mentioned,
                               const MapSquarePtr& square, Answer yes, Answer no,
                               const std::vector<QuenloPtr>& involved) {
    return std::make_shared<ResultWithOptions>(title, std::nullopt, mentioned, square, YES, std::move(yes),
                                               NO, std::move(no), involved);
}

ResultWithOptionsPtr Plot::ask(const Scene& scene, Answer yes, Answer no) {
    return ask(scene.title, scene.mentioned, scene.square, std::move(yes), std::move(no), scene.involved);
}

ResultPtr Plot::outcome(const Scene& scene) {
    return std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, scene.title, scene.square, std::nullopt,
                                    scene.mentioned, scene.involved);
}

// The lambda copies its arguments, so it can run after the caller's scene is gone. The flag is set
// when the answer runs, not when the question is made.
Plot::Answer Plot::answerWith(const Scene& scene, const std::string& flag, int food,
                              const std::string& text) {
    return [scene, flag, food, text] {
        if (!flag.empty()) addPlot(flag);
        auto r = outcome(scene);
        if (food) r->addFood(food);
        r->addText(text);
        return r;
    };
}

ResultPtr Plot::outcome(const ResultPtr& question) {
    return std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, question->title(), question->square(),
                                    std::nullopt, question->mentionedQuenlo(), question->quenlosClone());
}

ResultPtr Plot::event(const std::string& title, const QuenloPtr& mentioned, const MapSquarePtr& square) {
    return std::make_shared<Result>(Result::TYPE_EVENT, title, square, std::nullopt, mentioned);
}

void Plot::addTexts(Result& report, std::initializer_list<std::string> texts, const QuenloPtr& about) {
    awayreport::addTexts(report, texts, about);
}

void Plot::addPair(Result& report, const std::string& coarse, const std::string& mild,
                   const QuenloPtr& about) {
    awayreport::addPair(report, coarse, mild, about);
}

int Plot::bodyFood() {
    return DifficultyManager::foodPerBody;
}

int Plot::halfBodyFood() {
    return DifficultyManager::foodPerBody / 2;
}

// The multiplication comes first to lose less in rounding: 20 a body gives 40 / 3, so 13, where 20
// / 3 * 2 would give 12 in whole numbers.
int Plot::twoThirdsBodyFood() {
    return DifficultyManager::foodPerBody * 2 / 3;
}

QuenloPtr Plot::getNpc(const std::string& role) {
    return Context::quenloManager ? Context::quenloManager->getNpc(role) : nullptr;
}

std::vector<QuenloPtr> Plot::livingQuenlos() {
    return Context::quenloManager ? Context::quenloManager->livingQuenlos : std::vector<QuenloPtr>{};
}

// With a mission menu the fort's list is not touched here. Without one, the contains check keeps
// the same mission from being queued twice.
void Plot::planStoryMission(const MissionPtr& mission) {
    if (!mission) return;
    if (Context::gui && Context::gui->missionMenu) {
        Context::gui->missionMenu->showMission(mission);
        return;
    }
    if (Context::fort && !Utils::vectorContains(Context::fort->missions, mission))
        Context::fort->missions.push_back(mission);
}

}  // namespace haldrune
