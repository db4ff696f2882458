/*
 * Turns the number of squares the fort holds into three story steps: a cheer at half of the needed
 * squares, another at 85 percent, then a question about the old City Hall. doPlotPoints tries the
 * first step whose flag is missing, so a step that is not yet due also holds back the ones after
 * it. The flags set with addPlot are the only progress kept here; the distance to the goal is
 * counted afresh on each call.
 */
#include "haldrune/events/plot/PlotConstitution.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"

namespace haldrune {

namespace {

const std::string GROWING = "Growing City";

int chunks() {
    return Context::fort ? Context::fort->numSquareChunks() : 0;
}

// How far the city is toward the squares it needs.
double ratio() {
    return static_cast<double>(chunks()) / static_cast<double>(DifficultyManager::neededSquares);
}

ResultPtr growingCity(const std::string& text) {
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, GROWING);
    r->addMorale(5);
    r->addText(text);
    return r;
}

}  // namespace

bool PlotConstitution::enoughChunks() {
    return chunks() >= DifficultyManager::neededSquares;
}

int PlotConstitution::squaresToGo() {
    return DifficultyManager::neededSquares - chunks();
}

ResultPtr PlotConstitution::doPlotPoints() {
    if (!hasPlot(HALFWAY)) return halfway();
    if (!hasPlot(ALMOST_DONE)) return almostDone();
    if (!hasPlot(CONSTITUTION_READY)) return constitutionReady();
    return nullptr;
}

ResultPtr PlotConstitution::halfway() {
    // With 20 squares needed, 10 give 0.5 and pass, while 9 give 0.45 and the story waits.
    if (ratio() < 0.5) return nullptr;
    addPlot(HALFWAY);
    return growingCity("[CityName] stretches across " + Utils::getNumberText(chunks()) +
                       " city blocks now. [We're] about halfway to having the whole place under control.");
}

ResultPtr PlotConstitution::almostDone() {
    if (ratio() < 0.85) return nullptr;
    addPlot(ALMOST_DONE);
    // A city already at its goal skips the cheer about "a few more" blocks and gets the question
    // in the same call. ALMOST_DONE is set by then, so if no question comes back, the next call
    // goes straight to constitutionReady.
    if (squaresToGo() <= 0) return constitutionReady();
    return growingCity(
        "A few more city blocks, and [CityName] can be declared officially safe, with a proper "
        "ceremony at the old City Hall.");
}

ResultPtr PlotConstitution::constitutionReady() {
    if (hasPlot(CONSTITUTION_READY) || hasPlot(WIN_CONSTITUTION) || !enoughChunks()) return nullptr;
    MapSquarePtr hall;
    if (Context::map)
        for (auto& sq : Context::map->allSquares)
            if (sq->type() == MapSquareType::cityHall) {
                hall = sq;
                break;
            }
    // CONSTITUTION_READY is still unset here, so a map without a City Hall is searched, and the
    // error logged, again on the next call.
    if (!hall) {
        Utils::logError("Couldn't find cityHall.");
        return nullptr;
    }
    // Set when the question is made, not when it is answered: either answer leaves it asked for
    // good.
    addPlot(CONSTITUTION_READY);
    const std::string title = "Need a City Hall";
    auto reply = [title](const MapSquarePtr& square, const std::string& text) {
        auto r = outcome({title, nullptr, square, {}});
        r->addText(text);
        return r;
    };
    auto yes = [hall, reply]() -> ResultPtr {
        if (hall->isScouted())
            return reply(hall,
                         "The old City Hall will be the centre of [our] new government, and [we] know "
                         "right where it is. The last step: go there and write a new constitution.");
        hall->setScouted(true);
        return reply(hall,
                     "[We] found the old City Hall. It will do nicely, if [we] can secure it. The last "
                     "step is to write a new constitution there.");
    };
    // Refusing changes nothing on the map. For an unscouted hall the reply carries no square, so
    // it doesn't give the place away.
    auto no = [hall, reply]() -> ResultPtr {
        if (hall->isScouted())
            return reply(hall,
                         "The old City Hall will do. The last step is to go there and write a new "
                         "constitution.");
        return reply(nullptr, "The old City Hall will do, if [we] can ever find it and secure it.");
    };
    auto q = ask(title, nullptr, nullptr, yes, no);
    q->addText("[We] did it: " + Utils::getNumberText(DifficultyManager::neededSquares) +
               " buildings reclaimed in the heart of [CityName]. Next [we] need a building for [our] new "
               "government. Should [we] look for one now?");
    return q;
}

}  // namespace haldrune
