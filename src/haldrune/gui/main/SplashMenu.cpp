#include "haldrune/gui/main/SplashMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"

namespace haldrune {

using namespace platform;

void SplashMenu::build() {
    Menu::build();
    if (auto c = clip()) c->stop();
}

void SplashMenu::show() {
    if (Config::DISABLE_LOADERS) {
        hide();
        return;
    }
    if (auto c = clip()) c->gotoAndPlay("artCredits");
    Menu::show();
    if (frameListener_) return;
    std::weak_ptr<SplashMenu> weak = std::static_pointer_cast<SplashMenu>(shared_from_this());
    frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        auto s = weak.lock();
        if (!s) return;
        auto c = s->clip();
        if (!c || c->currentFrameLabel() == "end") s->hide();
    });
}

void SplashMenu::hide() {
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    // Every way of closing the splash leads to the main menu, under the fade.
    if (Context::gui) {
        auto main = Context::gui->guiMain->getMenu<MainMenu>();
        std::weak_ptr<MainMenu> weakMain = main;
        Context::gui->fadeoutMenu->showScene(
            [weakMain] {
                if (auto m = weakMain.lock()) m->show();
            },
            nullptr, true);
    }
    Menu::hide();
}

}  // namespace haldrune
