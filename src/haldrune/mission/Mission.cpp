#include "haldrune/mission/Mission.h"

#include <cxxabi.h>
#include <algorithm>
#include <typeinfo>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {
void updateTopControls() {
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}
}  // namespace

Mission::Mission(MapSquarePtr square) : square(std::move(square)) {
    if (this->square) {
        if (auto existing = this->square->mission())
            Utils::log("Creating a mission on a square that already has a mission", this->square, existing);
    }
}

void Mission::start() {
    auto& fort = Context::fort;
    if (fort) missionId = ++fort->maxMissionId;
    saveState();
    startDay = fort ? fort->day : 0;
    if (square) square->updateGraphics();
    updateTopControls();
}

void Mission::saveState() {
    daysRequiredSaved = daysRequiredCalculated();
    dangerSaved = std::clamp(dangerRawCalculated(), 0, 100);
}

void Mission::cancel() {
    finished = true;
    clearQuenlos();
    if (square) square->updateGraphics();
    updateTopControls();
    if (Context::fort) Utils::removeFromVector(shared_from_this(), Context::fort->missions);
}

void Mission::addQuenlo(const QuenloPtr& quenlo) {
    quenlos.push_back(quenlo);
}

void Mission::removeQuenlo(const QuenloPtr& quenlo) {
    Utils::removeFromVector(quenlo, quenlos);
}

void Mission::replaceQuenlos(const std::vector<QuenloPtr>& list) {
    clearQuenlos();
    for (auto& q : list)
        addQuenlo(q);
}

bool Mission::isEditable() const {
    return !started() || !isFinishable || (Context::fort && startDay == Context::fort->day);
}

int Mission::daysRequiredCalculated() const {
    int n = numQuenlos();
    if (n < minQuenlosRequired || (maxQuenlos > 0 && n > maxQuenlos)) return -1;
    return maxDaysRequired;
}

int Mission::danger() const {
    if (dangerSaved != -1 && !isEditable()) return static_cast<int>(dangerSaved);
    return std::clamp(dangerRawCalculated(), 0, 100);
}

std::string Mission::classname() const {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    if (auto colons = s.rfind("::"); colons != std::string::npos) s.erase(0, colons + 2);
    return s;
}

std::string Mission::toString() const {
    std::string where = square ? square->squareName() + " " + std::to_string(square->xIndex) + "," +
                                     std::to_string(square->yIndex)
                               : "null";
    return "Mission [" + classname() + " " + std::to_string(missionId) + " with " +
           std::to_string(numQuenlos()) + " quenlos on square " + where + ",startDay" +
           std::to_string(startDay) + ",daysElapsed" + std::to_string(daysElapsed) +
           ",finished=" + logText(finished) + "]";
}

}  // namespace haldrune
