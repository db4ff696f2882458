#include "haldrune/gui/main/MainMenu.h"

#include "haldrune/Config.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "platform/display/text_field.h"

namespace haldrune {

void MainMenu::build() {
    Menu::build();
    if (auto version = part<platform::TextField>("version")) {
        std::string v = Config::VERSION;
        if (Config::DEBUG_MODE) v += " (DEBUG: " + Config::BUILD + ")";
        version->setText(v);
    }
}

void MainMenu::show() {
    if (Context::gui) Context::gui->guiMain->hideAll();
    firstShow_ = false;
    Menu::show();
}

}  // namespace haldrune
