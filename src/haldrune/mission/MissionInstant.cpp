/*
 * Runs actions that resolve on a tapped map square instead of being started. A kind's constructor
 * calls init, which builds the day's key and the target list; viewing the action then marks those
 * squares and shows the instruction. A tap that passes tapTarget goes to squareClicked, which
 * clears the other markers, stamps the key on the fort and shows the text from the kind's resolve.
 * Closing either notice, or ending the day, leads to cancelInstant.
 */
#include "haldrune/mission/MissionInstant.h"

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/map/Map.h"

namespace haldrune {

MissionInstant::MissionInstant(MapSquarePtr square) : Mission(std::move(square)) {
    missionResultTitle = "Instant Action";
    actionText = "instant action";
    bestQuenloSkills = {Quenlo::SKILL_NONE};
    icon = ICON_KILL;
    maxDaysRequired = 0;
}

// Calls the virtual canTarget, so it has to run from the kind's own constructor: during this
// base's constructor the kind's override would not be reached yet. With xIndex 4 and yIndex 7 the
// key is the prefix followed by Cell4x7.
void MissionInstant::init(const std::string& prefix) {
    prefix_ = prefix;
    plotName = square
                   ? prefix + "Cell" + std::to_string(square->xIndex) + "x" + std::to_string(square->yIndex)
                   : prefix;
    possibleSquares.clear();
    if (!square) return;
    for (auto& sq : square->getNearbySquares(RANGE))
        if (canTarget(sq)) Utils::addToVector(possibleSquares, sq);
}

std::string MissionInstant::legacyPlotName() const {
    if (!square) return prefix_;
    auto at = square->location();
    return prefix_ + logText(at.x) + "x" + logText(at.y);
}

bool MissionInstant::usedToday() const {
    auto& fort = Context::fort;
    return fort && (fort->daysSincePlot(plotName) == 0 || fort->daysSincePlot(legacyPlotName()) == 0);
}

bool MissionInstant::canTarget(const MapSquarePtr& sq) const {
    return sq && !sq->isFortified() && sq->type() != MapSquareType::outside;
}

bool MissionInstant::canExecute() {
    if (!Mission::canExecute()) return false;
    if (usedToday()) {
        executeDeniedReason = "Can only be done once per turn.";
        return false;
    }
    // The list dates from init and is emptied by cancelInstant, so a cancelled action is refused
    // here too.
    if (possibleSquares.empty()) {
        executeDeniedReason = "No valid squares within range.";
        return false;
    }
    return true;
}

std::shared_ptr<MissionInstant> MissionInstant::self() {
    return std::static_pointer_cast<MissionInstant>(shared_from_this());
}

void MissionInstant::showNotice(const std::string& text, const std::string& button, bool fade,
                                bool instruction) {
    auto& gui = Context::gui;
    if (!gui || !gui->noticeMenu) {
        // Without a notice to close, the result is taken down at once.
        if (!instruction) cancelInstant();
        return;
    }
    // The notice holds the action weakly: it does not keep it alive, and closing it after the
    // action is gone does nothing.
    std::weak_ptr<MissionInstant> weak = self();
    gui->noticeMenu->showNotice(
        text,
        [weak, instruction] {
            auto action = weak.lock();
            if (!action) return;
            if (instruction) action->instructionUp_ = false;
            action->cancelInstant();
        },
        button, fade);
    // Set for the instruction alone, so that cancelPending does not hide a result notice on its
    // account.
    if (instruction) instructionUp_ = true;
}

void MissionInstant::viewingInMissionMenu() {
    auto& gui = Context::gui;
    if (gui && gui->missionMenu) gui->missionMenu->hide();
    if (Context::map && square) Context::map->centerMap(square);
    showNotice(noticeText, "CANCEL", false, true);
    auto target = self();
    for (auto& sq : possibleSquares)
        sq->setMissionInstant(target);
}

bool MissionInstant::pending() const {
    if (finished || started() || !Context::fort) return false;
    for (auto& m : Context::fort->missions)
        if (m.get() == this) return true;
    return false;
}

void MissionInstant::cancelInstant(const MapSquarePtr& target) {
    if (!Context::fort || !ofCurrentFort()) return;
    auto keep = self();
    if (!finished) cancel();
    auto marker = std::static_pointer_cast<MapSquare::InstantTarget>(keep);
    // Squares that another action has marked since then keep that marker. The loop walks a copy,
    // so a change to the list meanwhile cannot upset it.
    for (auto& sq : Utils::cloneVector(possibleSquares))
        if (sq != target && sq->missionInstant() == marker) sq->setMissionInstant(nullptr);
    possibleSquares.clear();
    if (target) possibleSquares.push_back(target);
}

void MissionInstant::squareClicked(const MapSquarePtr& target) {
    auto keep = self();
    if (!target || usedToday() || !Context::fort) return;
    // The stamp goes in before the effect, so a second click today stops at usedToday. The target
    // keeps its marker until the result notice is closed.
    cancelInstant(target);
    Context::fort->addPlot(plotName);
    showNotice(resolve(target), "DONE", true, false);
}

bool MissionInstant::tapTarget(const MapSquarePtr& target) {
    if (!target || target->hiddenUnderFog() || target->type() == MapSquareType::outside) return false;
    if (target->missionInstant() != std::static_pointer_cast<MapSquare::InstantTarget>(self())) return false;
    squareClicked(target);
    return true;
}

void MissionInstant::cancelPending() {
    auto keep = self();
    if (instructionUp_) {
        // Cleared before hiding, because the callback runs from there. The cancelInstant below
        // covers the case where no notice was showing.
        instructionUp_ = false;
        auto& gui = Context::gui;
        // Closing it runs its callback, which cancels the action.
        if (gui && gui->noticeMenu && gui->noticeMenu->showing()) gui->noticeMenu->hide();
    }
    cancelInstant();
}

void MissionInstant::cancelPendingActions() {
    if (!Context::fort) return;
    // Cancelling can change the fort's mission list, so the loop goes over a copy.
    for (auto& m : Utils::cloneVector(Context::fort->missions)) {
        auto action = std::dynamic_pointer_cast<MissionInstant>(m);
        if (action && action->pending()) action->cancelPending();
    }
}

void MissionInstant::advance() {
    if (!started()) {
        cancelPending();
        return;
    }
    Mission::advance();
}

}  // namespace haldrune
