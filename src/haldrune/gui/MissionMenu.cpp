/*
 * Runs the planning of one mission, from opening it to starting, saving or cancelling it.
 * showMission stores the mission, remembers a running mission's crew and fills the survivor list;
 * each change of the selection then goes through updateMission, which writes it straight into the
 * mission and redraws the figures. Because the mission is edited live, leaving has to undo or
 * confirm: START and DONE keep the new crew, while the other ways out put the old one back.
 * closing_ tells hide() which of the two is happening.
 */
#include "haldrune/gui/MissionMenu.h"

#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ScreenArt.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionAwayRecruit.h"
#include "haldrune/mission/MissionAwayScavenge.h"
#include "haldrune/mission/MissionPostFarm.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionPostLead.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::Container;
using platform::TextField;

namespace {

// Slots count from 1, as in the art's names: slotName("infoValue", 3) gives "infoValue3".
std::string slotName(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// Empty text and text made only of spaces count as blank; a tab or line break does not.
bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

void redraw(const Mission& m) {
    if (m.square) m.square->updateGraphics();
}

}  // namespace

MissionMenu::MissionMenu(const std::shared_ptr<Container>& gfx) : Menu(screenArt(gfx, "GfxMissionMenu")) {}

void MissionMenu::build() {
    Menu::build();
    if (gfx_) {
        // Menu::build() must have run first, since it adopts the art that part() searches. Without
        // art the buttons stay null, and their users check for that.
        startButton_ = VanticButton::replaceButton(part("startButton"), call(&MissionMenu::startClicked));
        cancelMissionButton_ = VanticButton::replaceButton(
            part("cancelMissionButton"), call(&MissionMenu::cancelMissionClicked), "CANCEL");
        if (!part("tipDetails") && part("tipDetailsButton"))
            tipDetailsButton_ = VanticButton::replaceButton(part("tipDetailsButton"));
        // One picture per symbol position, shared by the four slots.
        std::vector<VanticBitmapPtr> symbols;
        // Pictures are matched by index alone: child 0 of each slot gets the first picture, and so
        // on. The slots' art must therefore hold the same symbols in the same order.
        for (int slot = 1; slot <= NUM_SLOTS; ++slot) {
            auto holder = part<Container>(slotName("infoSymbols", slot));
            if (!holder) continue;
            auto children = holder->children();
            for (size_t i = 0; i < children.size(); ++i) {
                if (symbols.size() <= i) symbols.push_back(std::make_shared<VanticBitmap>(children[i]));
                Utils::replaceWithBitmap(children[i], symbols[i]);
            }
        }
        // The list is drawn with the survivor screens; its class fills the
        // empty place the planning art keeps for it.
        QuenlosMenu::adoptArt(part<Container>("quenlosList"), "GfxMissionQuenlosList");
    }
    // Comes after the list's art is adopted, because the first reset() makes the list from it.
    reset();
}

void MissionMenu::reset() {
    if (!quenlosList_)
        quenlosList_ = QuenlosList::make(part<Container>("quenlosList"), true);
    else
        quenlosList_->reset();
    mission_.reset();
    originalSelectedQuenlos_.clear();
}

void MissionMenu::showMission(const MissionPtr& mission) {
    if (!mission) {
        Utils::logError("mission is null in showMission.");
        return;
    }
    // Stored early because updateMission and the buttons all work on mission_.
    mission_ = mission;
    if (auto title = part<TextField>("missionTitle"))
        title->setText(Utils::capitalize(mission->started() ? mission->actionText : mission->buttonTitle));
    // The hint goes into the art's text field if there is one, else onto the button made for it in
    // build().
    std::string hint = blank(mission->tipText) ? mission->buttonTooltip : mission->tipText;
    if (auto tip = part<TextField>("tipDetails"))
        tip->setText(hint);
    else if (tipDetailsButton_)
        tipDetailsButton_->setText(hint);
    hideSlots();
    // Taken before the list is filled, because updateMission overwrites the mission's crew with
    // every selection. This copy is what the ways out restore.
    if (mission->started()) originalSelectedQuenlos_ = mission->quenlosClone();
    // Walks a copy of the crew, so leaveMission may change the mission's own crew during the loop.
    for (auto& q : mission->quenlosClone()) {
        if (!q->dead()) continue;
        Utils::logError("Dead quenlo on mission", mission->toString());
        q->leaveMission();
    }
    show();
    auto card = Context::gui ? Context::gui->quenloEditorMenu : nullptr;
    if (card) {
        // Hiding first makes Menu::showOnTop show the card afresh, which lets Gui::addMenu choose
        // its layer again; a card still showing would only be raised within its old parent.
        card->hide();
        card->showOnTop();
    }
    // The callback is static and so shared by all lists; setting it at each opening points it at
    // this screen, which it holds only weakly.
    QuenlosList::updateMission = call(&MissionMenu::updateMission);
    quenlosList_->update(mission);
    // The card shows the crew member the list picked last; with nobody
    // picked, the first listed survivor, never one left from elsewhere.
    if (card && quenlosList_->selectedQuenlos.empty()) {
        if (auto first = quenlosList_->firstQuenlo())
            card->showQuenlo(first);
        else
            card->hide();
    }
    // Called directly so that the mission has its crew and its place in the fort's missions even
    // if the list reported no change.
    updateMission();
    // A tower action closes planning here and waits for its target.
    mission->viewingInMissionMenu();
}

void MissionMenu::updateMission() {
    auto m = mission_;
    if (!m) return;
    // Takes effect at once, before the player confirms; cancelClicked and restoreOriginalCrew
    // reverse it.
    m->replaceQuenlos(quenlosList_->selectedQuenlos);
    if (auto& fort = Context::fort; fort && !Utils::vectorContains(fort->missions, m))
        fort->missions.push_back(m);
    // Captures nothing and looks the interface up again, since it may be gone by the next frame.
    Utils::onNextFrame([] {
        if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
    });
    // fillSlot only turns slots on, so without this a figure from the previous state would stay
    // visible.
    hideSlots();
    fillSlot(1, SYMBOL_CLOCK, m->daysToGoDisplay());
    if (m->isDangerous()) fillSlot(2, SYMBOL_DANGER, std::to_string(m->danger()) + "%");
    // Runs after the two general slots because it may overwrite them: a crew warning replaces the
    // days in slot 1, and for guard duty the threat replaces the danger in slot 2.
    fillKindSlots();
    if (startButton_) {
        startButton_->setText(m->started() ? "DONE" : "START");
        // A mission that can't be edited keeps the button enabled whatever its crew, as it then
        // only closes the screen.
        startButton_->setEnabled(!m->isEditable() || m->numQuenlosOverUnder() == 0);
    }
    Utils::addRemoveChild(gfx_, cancelMissionButton_, m->started() && m->isCancellable);
}

void MissionMenu::fillKindSlots() {
    auto& m = mission_;
    int overUnder = m->numQuenlosOverUnder();
    // The count is below zero when survivors are missing and above zero when there are too many:
    // -2 reads "pick 2 more". While the crew is wrong, the figures of the mission's kind are left
    // out.
    if (overUnder < 0 && m->isEditable()) {
        fillSlot(1, SYMBOL_QUENLO, "pick " + std::to_string(-overUnder) + " more");
    } else if (overUnder > 0 && m->isEditable()) {
        fillSlot(1, SYMBOL_QUENLO, std::to_string(overUnder) + " too many");
    } else if (std::dynamic_pointer_cast<MissionPostGuard>(m)) {
        int threat = ZombieAttackManager::surroundingThreat();
        // Joins the planned crew with the guards already on duty, each counted once: crew A, B and
        // active guards B, C give A, B, C.
        auto guards = m->quenlosClone();
        if (Context::quenloManager)
            for (auto& q : Context::quenloManager->activeGuardDutyQuenlos())
                if (!Utils::vectorContains(guards, q)) guards.push_back(q);
        // The fraction is cut off before the building bonus is added, and the multiplier doesn't
        // apply to that bonus: 10 * 1.25 becomes 12, and a bonus of 5 makes 17.
        int defense =
            static_cast<int>(QuenloManager::getDefenseValue(guards) * Fort::fortDefenseMultiplier());
        if (Context::fort) defense += Context::fort->defenseBuildingBonus();
        int danger = static_cast<int>(FortUtils::getCustomAttackDanger(threat, defense));
        fillSlot(2, SYMBOL_ZOMBIE, std::to_string(threat));
        fillSlot(3, SYMBOL_DANGER, std::to_string(danger));
    } else if (auto farm = std::dynamic_pointer_cast<MissionPostFarm>(m)) {
        fillSlot(2, SYMBOL_FOOD, std::to_string(farm->bonusFood()));
    } else if (auto lead = std::dynamic_pointer_cast<MissionPostLead>(m)) {
        fillSlot(2, SYMBOL_MORALE, "+1 every " + std::to_string(lead->daysPerMorale()) + " days");
    } else if (auto clear = std::dynamic_pointer_cast<MissionAwayClear>(m)) {
        // Until the square is scouted its number stays hidden behind "?", as with the food for
        // scavenging.
        bool scouted = m->square && m->square->isScouted();
        fillSlot(3, SYMBOL_ZOMBIE, scouted ? std::to_string(m->square->numZombies()) : "?");
        fillSlot(4, SYMBOL_BULLSEYE, std::to_string(clear->killPower()));
    } else if (auto scavenge = std::dynamic_pointer_cast<MissionAwayScavenge>(m)) {
        bool scouted = m->square && m->square->isScouted();
        fillSlot(3, SYMBOL_FOOD, scouted ? std::to_string(scavenge->numFoodToFind()) : "?");
        fillSlot(4, SYMBOL_EQUIPMENT, std::to_string(scavenge->chanceOfEquipment()) + "%");
    } else if (auto recruit = std::dynamic_pointer_cast<MissionAwayRecruit>(m)) {
        fillSlot(3, SYMBOL_FLAG, std::to_string(recruit->recruitChance()) + "%");
    }
}

void MissionMenu::hideSlots() {
    for (int slot = 1; slot <= NUM_SLOTS; ++slot) {
        if (auto s = part(slotName("infoSymbols", slot))) s->setVisible(false);
        if (auto v = part(slotName("infoValue", slot))) v->setVisible(false);
    }
}

void MissionMenu::fillSlot(int slot, const std::string& symbol, const std::string& value) {
    auto holder = part<Container>(slotName("infoSymbols", slot));
    if (holder) {
        holder->setVisible(true);
        Utils::toggleChildVisibility(holder, symbol);
    }
    if (auto v = part<TextField>(slotName("infoValue", slot))) {
        v->setVisible(true);
        v->setText(value);
    }
}

void MissionMenu::show() {
    Menu::show();
    // Adding this screen puts it over the card if both share a layer, so the card is raised again
    // afterwards.
    if (Context::gui && Context::gui->quenloEditorMenu) Context::gui->quenloEditorMenu->showOnTop();
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_MISSION);
}

void MissionMenu::startClicked() {
    auto m = mission_;
    if (!m) return;
    // Needed because this method is public and can be called without a click on the button.
    if (startButton_ && !startButton_->SimpleButton::enabled()) {
        Utils::log("Start button is disabled");
        return;
    }
    // Nothing could have been changed, so there is nothing to save.
    if (!m->isEditable()) {
        close();
        return;
    }
    int selected = static_cast<int>(quenlosList_->selectedQuenlos.size());
    if (selected < m->minQuenlosRequired) {
        Utils::log("Must select at least " + std::to_string(m->minQuenlosRequired) +
                   " Quenlos for this mission.");
        return;
    }
    // Danger of 9 goes straight on. At 10 or more the first press shows the warning and stops, and
    // a later press goes through once the message counts as seen.
    if (m->danger() >= 10 && !TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_MISSION_DANGER)) {
        // At once, even over another message: START did nothing, and the
        // player must see why before looking away from planning.
        TutorialMenu::showMessageAtOnce(TutorialMenu::TUTORIAL_MISSION_DANGER);
        return;
    }
    if (m->started()) {
        m->saveState();
        redraw(*m);
    } else {
        m->start();
    }
    refreshTopBar();
    // Uses close() because a plain hide() would put a running mission's old crew back over the one
    // just saved.
    close();
    // Three or more missions bring the message about ending the turn, fewer the one about idle
    // survivors.
    bool many = Context::fort && Context::fort->missions.size() > 2;
    TutorialMenu::showMessage(many ? TutorialMenu::TUTORIAL_ENDTURN : TutorialMenu::TUTORIAL_IDLE);
}

void MissionMenu::cancelMissionClicked() {
    auto m = mission_;
    if (!m) return;
    // Done before cancel(), so that it acts on the crew the mission really had and not on a
    // half-edited selection.
    m->replaceQuenlos(originalSelectedQuenlos_);
    m->cancel();
    close();
}

// Reverses what updateMission did: a running mission gets its old crew back, and a new one loses
// its crew and its place among the fort's missions.
void MissionMenu::cancelClicked() {
    auto m = mission_;
    if (m) {
        if (m->started()) {
            m->replaceQuenlos(originalSelectedQuenlos_);
        } else {
            m->clearQuenlos();
            if (Context::fort) Utils::removeFromVector(m, Context::fort->missions);
        }
        refreshTopBar();
        redraw(*m);
    }
    close();
}

void MissionMenu::restoreOriginalCrew() {
    auto m = mission_;
    if (!m || !m->started() || m->finished) return;
    // The comparison includes order, so the same survivors in another order are also written back.
    if (m->quenlosClone() == originalSelectedQuenlos_) return;
    m->replaceQuenlos(originalSelectedQuenlos_);
    refreshTopBar();
    redraw(*m);
}

void MissionMenu::refreshTopBar() {
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

void MissionMenu::close() {
    closing_ = true;
    hide();
    closing_ = false;
}

void MissionMenu::hide() {
    // Must run before Menu::hide() takes the screen off the stage. The showing() test matters
    // because mission_ stays set after closing: without it, a later hide() would undo a crew
    // already confirmed with DONE.
    if (!closing_ && showing()) restoreOriginalCrew();
    if (Context::gui) {
        if (Context::gui->quenloEditorMenu) Context::gui->quenloEditorMenu->hide();
        if (Context::gui->equipmentMenu) Context::gui->equipmentMenu->hide();
    }
    Menu::hide();
}

}  // namespace haldrune
