/*
 * Gives screens their common set-up, and routes showing and hiding through the interface root when
 * there is one. make() runs build() once the object is shared; after that, show and hide only
 * attach and detach it.
 */
#include "haldrune/gui/Menu.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "platform/display/text_field.h"

namespace haldrune {

Menu::Menu(std::shared_ptr<platform::Container> gfx, bool isMainMenu)
    : isMainMenu_(isMainMenu), pendingGfx_(std::move(gfx)) {}

void Menu::build() {
    // Adopting the art needs shared ownership, so it waits for the set-up.
    if (pendingGfx_) initGfx(pendingGfx_);
    pendingGfx_.reset();
    if (gfx_) {
        // The callback points to a virtual method, so a screen that overrides cancelClicked gets
        // its own version called.
        if (auto cancel = gfx_->getChildByName("cancelButton"))
            cancelButton_ = VanticButton::replaceButton(cancel, call(&Menu::cancelClicked));
    }
    if (isMainMenu_) GuiMain::menus.push_back(self());
}

void Menu::cancelClicked() {
    hide();
}

void Menu::showOnTop() {
    if (!showing()) show();
    // Without an interface root show() attaches nothing, so there may be no parent here.
    if (auto p = parent()) p->raiseToTop(this);
}

void Menu::show() {
    if (Context::gui) Context::gui->addMenu(self());
    touchTextFields();
}

void Menu::touchTextFields() {
    for (auto& f : Utils::findTextFields(shared_from_this()))
        f->reapplyDefaultFormat();
}

void Menu::hide() {
    if (Context::gui)
        Context::gui->removeMenu(self());
    else
        removeFromParent();
}

void Menu::toggle() {
    if (showing())
        hide();
    else
        show();
}

}  // namespace haldrune
