/*
 * Plays a fade over the interface and runs one piece of work at its midpoint, where the scene can
 * be swapped. showScene stores the work and starts the clip; a frame listener then follows the
 * clip's labels, runs the work once and hides the menu at the end. A generation counter, raised by
 * each showScene and hide, makes older delayed hides void.
 */
#include "haldrune/gui/FadeoutMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"

namespace haldrune {

using namespace platform;

void FadeoutMenu::build() {
    Menu::build();
    if (auto c = clip()) c->stop();
}

void FadeoutMenu::showScene(std::function<void()> midpoint, std::function<void()> onclick,
                            bool startAtMidpoint) {
    if (showing()) Utils::log("Already showing fadeout ", EndMenu::showingEnd, ZombieAttackMenu::attacking);
    // The previous scene's click listener goes first, so a click cannot run the handler twice.
    if (clickListener_ && gfx_) gfx_->removeEventListener(clickListener_);
    clickListener_ = 0;
    onclickFunction_ = std::move(onclick);
    if (onclickFunction_ && gfx_) {
        std::weak_ptr<FadeoutMenu> weak = std::static_pointer_cast<FadeoutMenu>(shared_from_this());
        clickListener_ = gfx_->addEventListener(EventType::Click, [weak](Event&) {
            auto f = weak.lock();
            if (f && f->onclickFunction_) f->onclickFunction_();
        });
    }
    midpointFunction_ = std::move(midpoint);
    // A new fade cancels the delayed hide of an earlier light fade.
    ++generation_;
    raise();
    if (!frameListener_) {
        std::weak_ptr<FadeoutMenu> weak = std::static_pointer_cast<FadeoutMenu>(shared_from_this());
        frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
            if (auto f = weak.lock()) f->onFrame();
        });
    }
    auto c = clip();
    if (!c) return;
    // Starting at the midpoint skips the fade-in; the next onFrame then finds the label and runs
    // the work.
    if (startAtMidpoint)
        c->gotoAndPlay("midpoint");
    else
        c->gotoAndPlay(Config::LIGHT_ANIMATIONS ? "lightStart" : "start");
}

void FadeoutMenu::onFrame() {
    auto c = clip();
    if (!c) return;
    if (c->currentLabel() == "midpoint") {
        if (midpointFunction_) {
            // Taken out of the field before it runs, so the work may call showScene and store a
            // new midpoint without it being cleared here. If it throws, it is not retried.
            auto work = std::move(midpointFunction_);
            midpointFunction_ = nullptr;
            try {
                work();
            } catch (const std::exception& e) {
                Utils::logError("Failed at the fade's midpoint", e);
            }
            // The work may have reset the interface and taken the fade away.
            raise();
        }
        return;
    }
    if (Config::LIGHT_ANIMATIONS && c->currentFrameLabel() == "lightEnd") {
        // The clip rests on this label, so without this each frame would schedule another hide.
        stopFrames();
        c->stop();
        // If this is 3 and a new fade raises the counter to 4, the delayed call finds 4 and leaves
        // the new fade showing.
        uint64_t gen = generation_;
        std::weak_ptr<FadeoutMenu> weak = std::static_pointer_cast<FadeoutMenu>(shared_from_this());
        Utils::onNextFrame(
            [weak, gen] {
                auto f = weak.lock();
                if (f && f->generation_ == gen) f->hide();
            },
            10);
        return;
    }
    if (c->currentFrameLabel() == "end") {
        stopFrames();
        c->stop();
        hide();
    }
}

void FadeoutMenu::raise() {
    showOnTop();
    // A notice stays above the fade, whichever came first.
    if (Context::gui && Context::gui->noticeMenu->showing()) Context::gui->noticeMenu->showOnTop();
}

void FadeoutMenu::stopFrames() {
    if (frameListener_) removeEventListener(frameListener_);
    // Zero marks the listener as gone, which lets the next showScene add one.
    frameListener_ = 0;
}

void FadeoutMenu::hide() {
    // A fade hidden from outside drops its pending work, so it never runs
    // later and shows the fade again.
    stopFrames();
    midpointFunction_ = nullptr;
    ++generation_;
    Menu::hide();
}

}  // namespace haldrune
