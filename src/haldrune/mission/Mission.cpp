/*
 * Carries a mission from planning to its end. The can* checks decide whether it may be offered and
 * begun, start() gives it an id and freezes its length and danger, and advance() counts days until
 * finish() builds the report or cancel() drops it. The saved length and danger use -1 for "not
 * frozen", which sends readers back to a live calculation from the crew. Finishing and cancelling
 * both set the same finished flag, release the crew and take the mission off the current fort's
 * list.
 */
#include "haldrune/mission/Mission.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {

void updateTopControls() {
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

bool planningShowing() {
    return Context::gui && Context::gui->missionMenu && Context::gui->missionMenu->showing();
}

}  // namespace

// The parameter hides the member and has been moved from, so the body must read this->square. A
// mission already on the square is only logged, not replaced.
Mission::Mission(MapSquarePtr square) : square(std::move(square)), fort_(Context::fort) {
    if (this->square) {
        if (auto existing = this->square->mission())
            Utils::log("Creating a mission on a square that already has a mission", this->square, existing);
    }
}

bool Mission::canShow() const {
    return square && !square->isPermasafe();
}

// Checks run in order and the first failure supplies the reason, so general refusals such as a
// riot hide crew shortages. A null square is refused without a reason, leaving executeDeniedReason
// empty.
bool Mission::canExecute() {
    executeDeniedReason.reset();
    if (!square) {
        Utils::log("Square is null in mission.canExecute.");
        return false;
    }
    auto deny = [this](std::string reason) {
        executeDeniedReason = std::move(reason);
        return false;
    };
    if (!canShow()) return deny("Can't even see this mission so of course we can't execute it.");
    auto& fort = Context::fort;
    if (fort && fort->rioting) return deny("People are rioting!");
    if (fort && fort->riotingCelebrating) return deny("People are celebrating!");
    if (square->hasZombieMob()) return deny("We're not going anywhere near that zombie horde.");
    std::vector<QuenloPtr> idle;
    if (Context::quenloManager) idle = Context::quenloManager->idleQuenlos();
    // Only the first listed skill counts here. Passing this test does not skip the plain head
    // count below.
    if (onlyAllowBestSkill && !bestQuenloSkills.empty()) {
        if (bestQuenloSkills.size() > 1) Utils::log("Can't only allow best multiple skills.");
        const std::string& skill = bestQuenloSkills.front();
        int level = minLevel();
        int able = 0;
        for (auto& q : idle)
            if (!q->dead() && q->getSkillLevel(skill) >= level) ++able;
        if (able < minQuenlosRequired) {
            std::string job = Quenlo::getJobName(skill);
            if (level > 1 && minQuenlosRequired == 1)
                return deny("Requires a level " + std::to_string(level) + " " + job);
            return deny("We need at least " + std::to_string(minQuenlosRequired) + " idle " + job +
                        "s to start this mission.");
        }
    }
    if (static_cast<int>(idle.size()) < minQuenlosRequired) {
        if (minQuenlosRequired == 1) return deny("We need at least one idle person to start this mission.");
        return deny("We need at least " + std::to_string(minQuenlosRequired) +
                    " idle people to start this mission.");
    }
    return true;
}

// The crew must be settled before this call, because saveState() computes length and danger from
// it.
void Mission::start() {
    auto& fort = Context::fort;
    if (fort) missionId = ++fort->maxMissionId;
    saveState();
    startDay = fort ? fort->day : 0;
    if (square) square->updateGraphics();
    updateTopControls();
}

// The start day itself does not count: a two-day mission begun on day 5 and advanced once a day
// reaches 1 on day 6 and finishes on day 7. This call can shrink the fort's mission list, so a
// caller looping over that list needs a copy that also keeps the mission alive, as square is read
// after finish().
void Mission::advance() {
    if (finished) {
        Utils::log(classname() + " already finished, not advancing. ");
        return;
    }
    if (!started()) {
        Utils::log(classname() + " not started, not advancing.");
        removeFromFort();
        return;
    }
    if (Context::fort && startDay == Context::fort->day) {
        Utils::log(classname() + " started today, not advancing.");
        return;
    }
    ++daysElapsed;
    if (Config::CRAZY_EASY) daysElapsed = daysRequired();
    if (daysElapsed >= daysRequired()) finish();
    if (square) square->updateGraphics();
}

// A result set earlier is kept, and subclassFinish() may swap in another, so result must be read
// afresh after that step.
void Mission::finish() {
    if (!result)
        result = std::make_shared<Result>(Result::TYPE_MISSION, "", square, std::nullopt, nullptr, quenlos);
    finished = true;
    if (quenlos.empty()) Utils::log("no quenlos involved on mission during finish", toString());
    for (auto& q : quenlos)
        ++q->numMissions;
    if (Context::fort) Context::fort->addScore(Fort::SCORE_MISSIONS_COMPLETED, 1);
    subclassFinish();
    // Stopping here leaves the title, the showing of the report, the crew's release and the
    // removal from the fort undone.
    if (stopsAfterSubclassFinish()) return;
    if (Utils::isEmpty(result->title())) result->setTitle(missionResultTitle);
    if (result->text()) ResultsMenu::addResult(result);
    clearQuenlos();
    removeFromFort();
}

void Mission::cancel() {
    if (finished) {
        Utils::log(classname() + " already finished, not cancelling.");
        return;
    }
    finished = true;
    clearQuenlos();
    if (square) square->updateGraphics();
    updateTopControls();
    removeFromFort();
}

// Returns -1 when the crew size is out of range. A maxQuenlos of 0 or less means no upper limit.
int Mission::daysRequiredCalculated() const {
    int n = numQuenlos();
    if (n < minQuenlosRequired || (maxQuenlos > 0 && n > maxQuenlos)) return -1;
    return maxDaysRequired;
}

// A crew of the wrong size gives -1 days, so the sum goes negative and the longest duration stands
// in: with maxDaysRequired 3 and 1 day elapsed, -2 becomes 2.
int Mission::daysToGo() const {
    int days = (isEditable() && planningShowing() ? daysRequiredCalculated() : daysRequired()) - daysElapsed;
    return days < 0 ? maxDaysRequired - daysElapsed : days;
}

void Mission::addQuenlo(const QuenloPtr& quenlo) {
    quenlos.push_back(quenlo);
}

// A started mission stays editable for the rest of its start day, and one that is not finishable
// stays so throughout.
bool Mission::isEditable() const {
    return !started() || !isFinishable || (Context::fort && startDay == Context::fort->day);
}

// Empties the crew, so members must be added after this call.
void Mission::load(int missionId, int daysElapsed, int startDay, int daysRequired, double danger) {
    this->missionId = missionId;
    this->daysElapsed = daysElapsed;
    this->startDay = startDay;
    daysRequiredSaved = daysRequired;
    dangerSaved = danger;
    clearQuenlos();
}

void Mission::saveState() {
    daysRequiredSaved = daysRequiredCalculated();
    dangerSaved = std::clamp(dangerRawCalculated(), 0, 100);
}

int Mission::daysRequired() const {
    return daysRequiredSaved != -1 ? daysRequiredSaved : daysRequiredCalculated();
}

std::string Mission::daysToGoDisplay() const {
    return isFinishable ? std::to_string(daysToGo()) : "99";
}

// The frozen value is used only once editing has closed; until then danger follows the current
// crew.
int Mission::danger() const {
    if (dangerSaved != -1 && !isEditable()) return static_cast<int>(dangerSaved);
    return std::clamp(dangerRawCalculated(), 0, 100);
}

void Mission::removeQuenlo(const QuenloPtr& quenlo) {
    Utils::removeFromVector(quenlo, quenlos);
}

void Mission::replaceQuenlos(const std::vector<QuenloPtr>& list) {
    clearQuenlos();
    for (auto& q : list)
        addQuenlo(q);
}

// Signed distance from the allowed range: with a minimum of 2 and a maximum of 4, a crew of 1
// gives -1, 3 gives 0 and 6 gives 2.
int Mission::numQuenlosOverUnder() const {
    int n = numQuenlos();
    if (n < minQuenlosRequired) return -(minQuenlosRequired - n);
    if (maxQuenlos > 0 && n > maxQuenlos) return n - maxQuenlos;
    return 0;
}

// The demangler allocates the name with malloc, hence free(), which also accepts the null left by
// a failure. The namespace is then cut off, so haldrune::Mission becomes Mission.
std::string Mission::classname() const {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    if (auto colons = s.rfind("::"); colons != std::string::npos) s.erase(0, colons + 2);
    return s;
}

bool Mission::ofCurrentFort() const {
    auto fort = fort_.lock();
    return fort && fort == Context::fort;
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

void Mission::trainQuenlos(const std::string& skill, int amount) {
    for (auto& q : quenlos)
        if (!q->dead()) q->adjustSkill(skill, amount);
}

// shared_from_this() requires that a shared_ptr already owns the mission, so this cannot be called
// from a constructor.
void Mission::removeFromFort() {
    if (Context::fort) Utils::removeFromVector(shared_from_this(), Context::fort->missions);
}

}  // namespace haldrune
