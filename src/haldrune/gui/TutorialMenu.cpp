/*
 * Decides which tutorial message is on screen, in what order the others follow and when the
 * tutorial ends. Callers go through the static showMessage, which hands over to show; that
 * displays the message or, if one is already up, queues it. Closing a message with hide brings up
 * the next in the queue, while backClicked steps to the one before. The record of seen titles
 * belongs to the fort, not to the menu, and its order is the path that going back follows.
 * Player::tutorial is the master switch: while it is off, show displays nothing, even when forced.
 */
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

// Points into the current fort, so fetch it anew for each use rather than keeping it. It is null
// when there is no fort.
std::vector<std::string>* seenList() {
    return Context::fort ? &Context::fort->seenTutorialMessages : nullptr;
}

void markSeen(const std::string& title) {
    // A title enters the list once, at its first showing. Showing a message again therefore leaves
    // the order intact, which backClicked relies on.
    if (auto* seen = seenList(); seen && !Utils::vectorContains(*seen, title)) seen->push_back(title);
}

}  // namespace

bool TutorialMenu::hasSeenMessage(const std::string& title) {
    auto* seen = seenList();
    // With no fort nothing counts as seen, even with tutorials off. With a fort and tutorials off
    // everything does, so callers that ask first stay quiet.
    if (!seen) return false;
    if (!Player::tutorial()) return true;
    return Utils::vectorContains(*seen, title);
}

void TutorialMenu::skipMessage(const std::string& title) {
    if (!hasSeenMessage(title)) markSeen(title);
}

// Before LATE_DAY a single unseen message is enough to answer no. From that day on some may be
// missing, up to one fewer than LATE_UNSEEN_LIMIT; the counter moves only in that late case, as
// the test on late comes first.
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
    // The tests on the tutorial switch and the seen list mirror those in show. Without them the
    // current message could be set aside for one that show then refuses, leaving no current
    // message.
    if (menu && menu->currentMessage_ && menu->currentMessage_ != &message && Player::tutorial() &&
        !hasSeenMessage(message.title)) {
        // The displaced message goes to the front, so it is the next to return when the new one is
        // closed. Clearing currentMessage_ makes show display the new message instead of queueing
        // it.
        menu->messageQueue_.push_front(menu->currentMessage_);
        menu->currentMessage_ = nullptr;
    }
    showMessage(message);
}

void TutorialMenu::buildArt() {
    // show calls this every time, and art already built ends it here. If the art could not be
    // made, gfx_ is still unset and the next show tries again.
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
    auto holder = part<platform::Container>("polaroid");
    if (Config::LIGHT_BITMAPS) {
        // Weak devices show no pictures: the card goes and every message
        // uses the wide text.
        Utils::removeFromParent(holder);
        return;
    }
    buildCard(holder);
    attachPictures();
}

void TutorialMenu::buildCard(const std::shared_ptr<platform::Container>& holder) {
    auto& lib = platform::ArtLibrary::instance();
    if (!holder || !lib.has("GfxPolaroid")) {
        Utils::logError("Couldn't make the tutorial's photo card");
        return;
    }
    // The holder only marks where the card sits; the shared card art draws it.
    auto card = platform::as<platform::Container>(lib.create("GfxPolaroid"));
    if (!card) return;
    holder->removeChildren();
    holder->addChild(card);
    polaroid = Polaroid::make(card, Polaroid::MODE_PICTURE);
    // Added only if it has no parent yet, so a card that already has its place is not moved.
    if (polaroid && !polaroid->parent()) holder->addChild(polaroid);
}

void TutorialMenu::attachPictures() {
    auto& lib = platform::ArtLibrary::instance();
    auto pictures = lib.has("GfxTutorialPictures")
                        ? platform::as<platform::Container>(lib.create("GfxTutorialPictures"))
                        : nullptr;
    if (!pictures) {
        Utils::logError("Couldn't make the tutorial's pictures GfxTutorialPictures");
        return;
    }
    for (auto& child : pictures->children()) {
        // Clears the position a picture had within the shared art, so that it does not carry over
        // into the card.
        child->setPosition(0, 0);
        bool used = false;
        // The search does not stop at the first match, because several messages may share one
        // picture.
        for (auto* m : TutorialMessage::TUTORIALS()) {
            if (m->pictureId != child->name()) continue;
            m->picture = child;
            used = true;
        }
        if (!used) Utils::log("Couldn't find any tutorialMessage for picture", child->name());
    }
}

void TutorialMenu::show(TutorialMessage& message, bool force) {
    buildArt();
    if (!Player::tutorial()) return;
    if (!force && hasSeenMessage(message.title)) return;
    if (currentMessage_) {
        // A queued message is not marked as seen yet; that happens when hide brings it up. If the
        // menu was closed with a message still current, it opens again on that message, not on the
        // new one.
        messageQueue_.push_back(&message);
        refreshButtons();
        if (!showing()) Menu::show();
        return;
    }
    currentMessage_ = &message;
    markSeen(message.title);
    // Variables are filled in at the moment of showing, so a message that waited in the queue
    // carries the values of that moment.
    std::string text = TextManager::replaceTutorialVariables(message.text);
    auto wide = part<TextField>("tutorialTextWide");
    auto narrow = part<TextField>("tutorialTextNarrow");
    // Without a card, as on light-bitmap devices, or without a matched picture, the message falls
    // back to the wide text.
    bool withPicture = polaroid && message.picture;
    if (withPicture) {
        fitCaption(message.caption.value_or(""));
        polaroid->setPicture(message.picture, message.caption);
    }
    if (auto holder = part("polaroid")) holder->setVisible(withPicture);
    auto& shown = withPicture ? narrow : wide;
    auto& other = withPicture ? wide : narrow;
    if (other) other->setVisible(false);
    if (shown) {
        shown->setVisible(true);
        shown->setText(text);
    }
    refreshButtons();
    Menu::show();
}

void TutorialMenu::fitCaption(const std::string& caption) {
    auto field = polaroid && polaroid->gfx() ? polaroid->gfx()->child<TextField>("quenloName") : nullptr;
    if (!field) return;
    // The card's name line is sized for survivor names; a longer caption
    // ("A Scavenging Mission") gets a smaller font rather than being cut.
    if (captionSize_ <= 0) captionSize_ = field->defaultTextFormat().size;
    auto format = field->defaultTextFormat();
    format.size = captionSize_;
    field->setDefaultTextFormat(format);
    field->setText(caption);
    const double room = field->boxWidth() - 2 * TextField::GUTTER;
    // Shrinks one step at a time and measures again. It stops at MIN_CAPTION_SIZE even if the
    // caption is still too wide.
    while (field->textWidth() > room && format.size > MIN_CAPTION_SIZE) {
        format.size -= 1;
        field->setDefaultTextFormat(format);
    }
}

std::string TutorialMenu::shownText() const {
    for (const char* name : {"tutorialTextNarrow", "tutorialTextWide"})
        if (auto f = part<TextField>(name); f && f->visible()) return f->text();
    return "";
}

void TutorialMenu::refreshButtons() {
    if (closeButton_) closeButton_->setText(messageQueue_.empty() ? "OKAY" : "NEXT");
    if (!backButton_) return;
    bool back = false;
    if (auto* seen = seenList(); seen && currentMessage_ && !seen->empty()) {
        auto at = std::find(seen->begin(), seen->end(), currentMessage_->title);
        // Back is offered only if something was seen before the current message: with A, B, C
        // seen, it is hidden on A and visible on B and C.
        back = at != seen->end() && at != seen->begin();
    }
    backButton_->setVisible(back);
}

void TutorialMenu::hide() {
    // Must be cleared before show is called, or show would take the closed message as still up and
    // only queue the next one.
    currentMessage_ = nullptr;
    if (!messageQueue_.empty()) {
        auto* next = messageQueue_.front();
        messageQueue_.pop_front();
        // Forced, because a message put back by backClicked or showMessageAtOnce is already marked
        // as seen and would otherwise be refused.
        show(*next, true);
        return;
    }
    // Reached only with an empty queue, so the tutorial does not switch itself off while messages
    // still wait.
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
    // The message being left goes to the front of the queue so that NEXT leads forward again. With
    // A, B, C seen and C up, going back twice shows B, then A, and leaves B, C queued. The search
    // keeps a message already waiting from being queued twice.
    if (std::find(messageQueue_.begin(), messageQueue_.end(), currentMessage_) == messageQueue_.end())
        messageQueue_.push_front(currentMessage_);
    currentMessage_ = nullptr;
    show(*earlier, true);
}

void TutorialMenu::disableClicked() {
    Player::setTutorial(false);
    // close and not hide, since with messages queued hide would turn to the next one instead of
    // closing the menu.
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
    polaroid.reset();
    // Zero makes fitCaption read the size afresh from whatever art is built next.
    captionSize_ = 0;
    currentMessage_ = nullptr;
    messageQueue_.clear();
}

}  // namespace haldrune
