/*
 * Plays the credits clip and then hands over to the main menu. build() leaves the clip stopped;
 * show() starts it at "artCredits" and adds a frame listener that calls hide() when the "end"
 * label is reached. hide() makes the handover under a fade, also when show() calls it at once
 * because loaders are disabled.
 */
#include "haldrune/gui/main/SplashMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/MainMenu.h"
#include "platform/display/simple_button.h"

namespace haldrune {

using namespace platform;

namespace {

// The address is read through the pointer at the time of the click, so the string must outlive the
// button; the callers pass strings of Config.
void openOnClick(const std::shared_ptr<SimpleButton>& button, const std::string* url, const char* name) {
    if (!button) return;
    std::string linkName = name;
    button->addEventListener(
        EventType::Click, [url, linkName](Event&) { Utils::openUrl(*url, linkName, std::string("splash")); });
}

}  // namespace

void SplashMenu::build() {
    Menu::build();
    try {
        // The credits are links that look like plain text.
        for (const char* path : {"artButton", "soundCredits.albumButton"}) {
            auto b = part<SimpleButton>(path);
            if (!b) continue;
            b->setOverState(b->upState());
            b->setDownState(b->upState());
            b->setUseHandCursor(false);
        }
        openOnClick(part<SimpleButton>("artButton"), &Config::URL_ART, "art");
        openOnClick(part<SimpleButton>("soundCredits.albumButton"), &Config::URL_ALBUM, "album");
        auto next = part<SimpleButton>("buttons.haldrune3Button");
        MainMenu::bitmapizeLooks(next);
        openOnClick(next, &Config::URL_NEXT_GAME, "nextGame");
    } catch (const std::exception& e) {
        Utils::logError("erp while setting up SplashMenu special buttons", e);
    }
    // Outside the try block, so the clip is stopped even if setting up the links has failed.
    if (auto c = clip()) c->stop();
}

void SplashMenu::show() {
    if (Config::DISABLE_LOADERS) {
        hide();
        return;
    }
    if (auto c = clip()) c->gotoAndPlay("artCredits");
    Menu::show();
    // A second show() during the animation restarts the clip but keeps the one listener.
    if (frameListener_) return;
    std::weak_ptr<SplashMenu> weak = std::static_pointer_cast<SplashMenu>(shared_from_this());
    frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        auto s = weak.lock();
        if (!s) return;
        auto c = s->clip();
        // A missing clip counts as finished, or the splash would wait for a label that cannot
        // come.
        if (!c || c->currentFrameLabel() == "end") s->hide();
    });
}

void SplashMenu::hide() {
    // Removed first, so that the next frame cannot call hide() again and start a second fade.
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
