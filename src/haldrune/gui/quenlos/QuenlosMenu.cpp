/*
 * Runs the survivors screen, tying the survivor list to its art and to the card beside it. The
 * first reset makes the list and later ones empty it; this class keeps it alive, since the list's
 * own static is weak. Showing the screen refills the list and selects its first survivor, which
 * brings up the card.
 */
#include "haldrune/gui/quenlos/QuenlosMenu.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "platform/art/art_library.h"

namespace haldrune {

using platform::Container;

std::shared_ptr<Container> QuenlosMenu::adoptArt(const std::shared_ptr<Container>& gfx,
                                                 const std::string& artClass) {
    if (!gfx || gfx->numChildren() > 0) return gfx;
    auto& lib = platform::ArtLibrary::instance();
    if (!lib.has(artClass)) {
        Utils::logError("Missing art class ", artClass);
        return gfx;
    }
    auto art = std::dynamic_pointer_cast<Container>(lib.create(artClass));
    if (!art) return gfx;
    // Adding a child to gfx takes it out of art, so index 0 is the next one each time and the
    // order is kept.
    while (art->numChildren() > 0)
        gfx->addChild(art->getChildAt(0));
    return gfx;
}

QuenlosMenu::QuenlosMenu(const std::shared_ptr<Container>& gfx) : Menu(adoptArt(gfx, ART_CLASS)) {}

void QuenlosMenu::build() {
    Menu::build();
    reset();
}

void QuenlosMenu::show() {
    // Comes first because the rows look for the menu that is showing when they draw and highlight.
    Menu::show();
    if (!quenlosList) reset();
    quenlosList->update();
    quenlosList->selectOnlyQuenlo(quenlosList->firstQuenlo());
}

void QuenlosMenu::hide() {
    Menu::hide();
    if (Context::gui) {
        if (Context::gui->quenloEditorMenu) Context::gui->quenloEditorMenu->hide();
        if (Context::gui->equipmentMenu) Context::gui->equipmentMenu->hide();
    }
}

void QuenlosMenu::reset() {
    if (!quenlosList) {
        quenlosList = QuenlosList::make(gfx() ? gfx()->child<Container>("quenlosList") : nullptr, false);
        return;
    }
    quenlosList->reset();
}

}  // namespace haldrune
