/*
 * Lists the fort's items as rows and gives the tapped one to the survivor being equipped.
 * toggleEquipping stores that survivor, rebuilds the rows and shows the screen; a row's tap
 * returns through equipmentClicked, which changes the holder, refreshes the other screens and
 * hides this one.
 */
#include "haldrune/gui/quenlos/EquipmentMenu.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/quenlos/EquipmentListItem.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/gui/quenlos/Scrollbar.h"

namespace haldrune {

using platform::Container;

EquipmentMenu::EquipmentMenu(const std::shared_ptr<Container>& gfx)
    : Menu(QuenlosMenu::adoptArt(gfx, ART_CLASS)) {}

void EquipmentMenu::build() {
    Menu::build();
    if (!gfx_) return;
    equipmentContainer = gfx_->child<Container>("equipmentList.scrollingBox.content");
    if (!equipmentContainer) Utils::logError("Equipment art has no equipmentList.scrollingBox.content");
    scrollbar = Scrollbar::make(gfx_->child<Container>("equipmentList.scrollbar"), equipmentContainer);
}

void EquipmentMenu::toggleEquipping(const QuenloPtr& quenlo) {
    // With a survivor given, an open screen is refilled for them rather than closed; without one,
    // the call toggles.
    if (!showing() || quenlo) {
        // Must be set before updateList, because each row reads it to decide whether it can be
        // tapped.
        equippingQuenlo = quenlo;
        updateList();
        show();
    } else {
        hide();
    }
}

void EquipmentMenu::updateList() {
    // Old rows are reused by position, and new ones are made only when the list has grown.
    auto spares = rows_;
    rows_.clear();
    if (equipmentContainer) equipmentContainer->removeChildren();
    std::vector<EquipmentPtr> items = Context::fort ? Context::fort->equipment : std::vector<EquipmentPtr>{};
    std::stable_sort(items.begin(), items.end(), [](const EquipmentPtr& a, const EquipmentPtr& b) {
        // Free items come before equipped ones, each group by name; ties keep the fort's order.
        if (a->equipped() != b->equipped()) return !a->equipped();
        return QuenlosList::nameBefore(a->equipmentName(), b->equipmentName());
    });
    for (size_t i = 0; i < items.size(); ++i) {
        std::shared_ptr<EquipmentListItem> row;
        if (i < spares.size())
            row = spares[i];
        else
            row = std::make_shared<EquipmentListItem>();
        row->setEquipment(items[i]);
        row->setName("item" + std::to_string(i + 1));
        row->setY(static_cast<double>(i) * EquipmentListItem::SPACING);
        // Inserting at 0 puts each row beneath the earlier ones, so an upper row draws over the
        // next.
        if (equipmentContainer) equipmentContainer->addChildAt(row, 0);
        rows_.push_back(row);
    }
    // Lets go of a selected row that was left over when the list shrank.
    if (selectedListItem && !Utils::vectorContains(rows_, selectedListItem)) selectedListItem.reset();
    if (scrollbar) scrollbar->resetToTop();
}

void EquipmentMenu::equipmentClicked(const std::shared_ptr<EquipmentListItem>& row) {
    if (selectedListItem) selectedListItem->setHighlight(false);
    selectedListItem = row;
    if (!equippingQuenlo || !row) return;
    // The holder changes first, so that the card and the mission screen below read the new state.
    if (auto item = row->equipment()) item->setQuenlo(equippingQuenlo);
    if (Context::gui) {
        if (Context::gui->quenloEditorMenu) Context::gui->quenloEditorMenu->showQuenlo(equippingQuenlo);
        if (Context::gui->missionMenu && Context::gui->missionMenu->showing() && QuenlosList::updateMission)
            QuenlosList::updateMission();
    }
    hide();
}

}  // namespace haldrune
