#include "haldrune/gui/TutorialMenu.h"

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::TextField;

namespace {

std::vector<std::string>* seenList() {
    return Context::fort ? &Context::fort->seenTutorialMessages : nullptr;
}

void markSeen(const std::string& title) {
    if (auto* seen = seenList(); seen && !Utils::vectorContains(*seen, title)) seen->push_back(title);
}

}  // namespace

bool TutorialMenu::hasSeenMessage(const std::string& title) {
    auto* seen = seenList();
    if (!seen) return false;
    if (!Player::tutorial()) return true;
    return Utils::vectorContains(*seen, title);
}

void TutorialMenu::skipMessage(const std::string& title) {
    if (!hasSeenMessage(title)) markSeen(title);
}

bool TutorialMenu::hasSeenEnoughMessages() {
    int unseen = 0;
    bool late = Context::fort && Context::fort->day >= LATE_DAY;
    for (auto* m : TutorialMessage::TUTORIALS()) {
        if (hasSeenMessage(m->title)) continue;
        if (!late || ++unseen >= LATE_UNSEEN_LIMIT) return false;
    }
    return true;
}

void TutorialMenu::showMessage(TutorialMessage& message, bool force) {
    auto gui = Context::gui;
    if (!gui || !gui->tutorialMenu) {
        // Nothing to show it on: it only counts as seen.
        if (Player::tutorial() && (force || !hasSeenMessage(message.title))) markSeen(message.title);
        return;
    }
    gui->tutorialMenu->show(message, force);
}

void TutorialMenu::showMessageAtOnce(TutorialMessage& message) {
    auto gui = Context::gui;
    auto* menu = gui ? gui->tutorialMenu.get() : nullptr;
    if (menu && menu->currentMessage_ && menu->currentMessage_ != &message && Player::tutorial() &&
        !hasSeenMessage(message.title)) {
        menu->messageQueue_.push_front(menu->currentMessage_);
        menu->currentMessage_ = nullptr;
    }
    showMessage(message);
}

void TutorialMenu::buildArt() {
    if (gfx_) return;
    auto art = platform::as<platform::Container>(platform::ArtLibrary::instance().create("GfxTutorialMenu"));
    if (!art) {
        Utils::logError("Couldn't make the tutorial's art GfxTutorialMenu");
        return;
    }
    art->setName("tutorialMenu");
    initGfx(art);
    closeButton_ = VanticButton::replaceButton(part("closeButton"), call(&TutorialMenu::hide), "OKAY");
    VanticButton::replaceButton(part("disableTutorialButton"), call(&TutorialMenu::disableClicked));
    backButton_ = VanticButton::replaceButton(part("backButton"), call(&TutorialMenu::backClicked));
    // This build shows no pictures: the card goes and every message uses the
    // wide text.
    Utils::removeFromParent(part("polaroid"));
}

void TutorialMenu::show(TutorialMessage& message, bool force) {
    buildArt();
    if (!Player::tutorial()) return;
    if (!force && hasSeenMessage(message.title)) return;
    if (currentMessage_) {
        messageQueue_.push_back(&message);
        refreshButtons();
        if (!showing()) Menu::show();
        return;
    }
    currentMessage_ = &message;
    markSeen(message.title);
    std::string text = TextManager::replaceTutorialVariables(message.text);
    auto wide = part<TextField>("tutorialTextWide");
    auto narrow = part<TextField>("tutorialTextNarrow");
    if (narrow) narrow->setVisible(false);
    if (wide) {
        wide->setVisible(true);
        wide->setText(text);
    }
    refreshButtons();
    Menu::show();
}

void TutorialMenu::refreshButtons() {
    if (closeButton_) closeButton_->setText(messageQueue_.empty() ? "OKAY" : "NEXT");
    if (!backButton_) return;
    bool back = false;
    if (auto* seen = seenList(); seen && currentMessage_ && !seen->empty()) {
        auto at = std::find(seen->begin(), seen->end(), currentMessage_->title);
        back = at != seen->end() && at != seen->begin();
    }
    backButton_->setVisible(back);
}

void TutorialMenu::hide() {
    currentMessage_ = nullptr;
    if (!messageQueue_.empty()) {
        auto* next = messageQueue_.front();
        messageQueue_.pop_front();
        show(*next, true);
        return;
    }
    if (Context::fort && Player::tutorial() && hasSeenEnoughMessages()) Player::setTutorial(false);
    close();
}

void TutorialMenu::close() {
    Menu::hide();
}

void TutorialMenu::backClicked() {
    if (!currentMessage_) {
        Utils::logError("Current message is null");
        return;
    }
    auto* seen = seenList();
    if (!seen || seen->size() < 2) return;
    size_t i =
        static_cast<size_t>(std::find(seen->begin(), seen->end(), currentMessage_->title) - seen->begin());
    if (i == 0) return;
    auto* earlier = TutorialMessage::getByTitle((*seen)[i - 1]);
    if (!earlier) {
        Utils::logError("Couldn't find last message.");
        return;
    }
    if (std::find(messageQueue_.begin(), messageQueue_.end(), currentMessage_) == messageQueue_.end())
        messageQueue_.push_front(currentMessage_);
    currentMessage_ = nullptr;
    show(*earlier, true);
}

void TutorialMenu::disableClicked() {
    Player::setTutorial(false);
    close();
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

void TutorialMenu::destroy() {
    if (!gfx_) return;
    close();
    gfx_->removeFromParent();
    gfx_.reset();
    closeButton_.reset();
    backButton_.reset();
    currentMessage_ = nullptr;
    messageQueue_.clear();
}

}  // namespace haldrune
