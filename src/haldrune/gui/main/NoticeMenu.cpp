/*
 * Shows one message at a time and closes it by button or by a timed fade. showNotice() first
 * closes a notice that is still up, then sets the texts and starts the timer, which leads to
 * startFading() and from there, frame by frame, to hide(). hide() is the common way out: it
 * restores the alpha, outdates the timer, drops the frame listener and runs the callback.
 */
#include "haldrune/gui/main/NoticeMenu.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "platform/display/text_field.h"

namespace haldrune {

using namespace platform;

void NoticeMenu::build() {
    Menu::build();
    okayButton_ =
        VanticButton::replaceButton(part("okayButton"), call(&NoticeMenu::hide), std::string("OKAY"));
}

void NoticeMenu::showNotice(const std::string& text, std::function<void()> okay,
                            const std::string& buttonText, bool fade) {
    // Each notice shown meanwhile goes too, and runs its own callback once.
    while (showing())
        hide();
    // Stored after the loop above, since hide() would otherwise run the new callback for the old
    // notice.
    okayFunction_ = std::move(okay);
    if (auto details = part<TextField>("details")) details->setText(text);
    if (okayButton_) okayButton_->setText(buttonText);
    show();
    if (!fade) return;
    // If this makes the generation 3, the timer carries 3; hide() raises it to 4, and the late
    // timer then does nothing to a newer notice.
    uint64_t gen = ++timerGeneration_;
    std::weak_ptr<NoticeMenu> weak = std::static_pointer_cast<NoticeMenu>(shared_from_this());
    Utils::startTimer(FADE_DELAY_MS, [weak, gen] {
        auto n = weak.lock();
        if (n && n->timerGeneration_ == gen) n->startFading();
    });
}

void NoticeMenu::startFading() {
    if (frameListener_) return;
    std::weak_ptr<NoticeMenu> weak = std::static_pointer_cast<NoticeMenu>(shared_from_this());
    frameListener_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        auto n = weak.lock();
        if (!n) return;
        // Starting from 1, the notice is gone after about ten frames.
        n->setAlpha(n->alpha() - 0.1);
        if (n->alpha() < 0.1) n->hide();
    });
}

void NoticeMenu::showFatalError(const std::string& text) {
    showNotice(text, [] { Context::resetGame(); });
}

void NoticeMenu::hide() {
    setAlpha(1);
    ++timerGeneration_;
    if (frameListener_) removeEventListener(frameListener_);
    frameListener_ = 0;
    Menu::hide();
    if (okayFunction_) {
        // Moved out and cleared before the call, because the callback may show another notice,
        // whose own callback must not be wiped or run here.
        auto f = std::move(okayFunction_);
        okayFunction_ = nullptr;
        f();
    }
}

}  // namespace haldrune
