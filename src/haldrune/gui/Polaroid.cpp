/*
 * Builds a photo card on a piece of art and shows it as one flat bitmap. The art itself is kept
 * off screen: setQuenlo, setEquipment and setPicture change its parts and its blood mark, then
 * call bitmapize, which draws the art again and swaps the card's only picture. For a report,
 * setResult picks the picture by the card's mode, the first for the top card and the second for
 * the bottom one, and attaches the card to its holder or detaches it.
 */
#include "haldrune/gui/Polaroid.h"

#include <algorithm>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/quenlos/QuenloBody.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::Container;
using platform::DisplayObjectPtr;

namespace {

// One picture of a report: a survivor or an item.
struct Picture {
    // picturesOf sets exactly one of the two, and setResult tests this one to choose between
    // setQuenlo and setEquipment.
    QuenloPtr quenlo;
    EquipmentPtr equipment;
};

// The pictures of a report in the one order both cards read: the killed,
// the injured, the found survivors, the lost items, the found items.
std::vector<Picture> picturesOf(const Result& r) {
    std::vector<Picture> pictures;
    // Null entries are skipped so they never use up a card. With one killed survivor and one found
    // item, the survivor has index 0 and goes to the top card, the item has index 1 and goes to
    // the bottom one.
    for (auto* list : {&r.killedQuenlos, &r.injuredQuenlos, &r.foundQuenlos})
        for (auto& q : *list)
            if (q) pictures.push_back({q, nullptr});
    for (auto* list : {&r.lostEquipment, &r.foundEquipment})
        for (auto& e : *list)
            if (e) pictures.push_back({nullptr, e});
    return pictures;
}

// Compares pointers, so only the very same object counts as listed, not an equal copy.
template <class T>
bool listed(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// build calls shared_from_this, which works only once a shared_ptr owns the card, so it can't run
// in the constructor.
std::shared_ptr<Polaroid> Polaroid::make(const std::shared_ptr<Container>& gfx, const std::string& mode) {
    auto card = std::make_shared<Polaroid>(mode);
    card->build(gfx);
    return card;
}

void Polaroid::build(const std::shared_ptr<Container>& gfx) {
    if (!gfx) {
        Utils::logError("Can't make a photo card without its art.");
        return;
    }
    bool combined = mode == MODE_COMBINED_TOP || mode == MODE_COMBINED_BOTTOM;
    // The holder must be read before replaceChild, which takes the art out of it. It is kept
    // weakly, as the holder owns the card while the card is its child.
    auto holder = gfx->parent();
    if (combined && holder) {
        holder_ = holder;
        holder->replaceChild(gfx.get(), shared_from_this());
    }
    initGfx(gfx);

    bodyContainer_ = gfx->child<Container>("stuffContainer.bodyContainer");
    equipmentContainer_ = gfx->child<Container>("stuffContainer.equipmentContainer");
    if (bodyContainer_) bodyContainer_->removeChildren();
    if (equipmentContainer_) equipmentContainer_->removeChildren();
    blood1_ = gfx->byPath("blood1");
    blood2_ = gfx->byPath("blood2");
    front_ = gfx->byPath("front");
    // The marks start detached; the members keep them alive until setBlood puts one back.
    for (auto& b : {blood1_, blood2_})
        if (b) b->removeFromParent();

    if (mode != MODE_PICTURE) {
        quenloBody = std::make_shared<QuenloBody>();
        if (bodyContainer_) bodyContainer_->addChild(quenloBody);
    }
    if (combined) {
        auto& lib = platform::ArtLibrary::instance();
        equipmentGfx = lib.has("GfxEquipment")
                           ? std::dynamic_pointer_cast<Container>(lib.create("GfxEquipment"))
                           : nullptr;
        if (!equipmentGfx) Utils::logError("Couldn't make the item pictures GfxEquipment");
        if (equipmentGfx && equipmentContainer_) equipmentContainer_->addChild(equipmentGfx);
    }
    if (mode != MODE_PICTURE) {
        setMouseEnabled(true);
        setMouseChildren(false);
        setButtonMode(true);
        // The card holds this listener itself, so a strong pointer in it would keep the card alive
        // forever.
        std::weak_ptr<Polaroid> weak = std::static_pointer_cast<Polaroid>(shared_from_this());
        addEventListener(platform::EventType::Click, [weak](platform::Event&) {
            if (auto card = weak.lock()) card->polaroidClicked();
        });
    }
    // The art stays off screen as the source of the card's picture.
    gfx->removeFromParent();
    if (combined) hideCard();
}

std::string Polaroid::nameLine() const {
    auto field = gfx_ ? gfx_->child<platform::TextField>("quenloName") : nullptr;
    return field ? field->text() : "";
}

void Polaroid::setResult(const ResultPtr& r) {
    result = r;
    // Cleared first, so a card left without a picture doesn't keep the survivor or item of the
    // last report. The report is stored before the setters run because they look up the blood mark
    // in it.
    quenlo.reset();
    equipment.reset();
    auto pictures = r ? picturesOf(*r) : std::vector<Picture>{};
    size_t at = 0;
    if (mode == MODE_COMBINED_TOP) {
        adjustPrimaryHeight(pictures.size());
    } else if (mode == MODE_COMBINED_BOTTOM) {
        at = 1;
    }
    // A null report gives no pictures, and a single picture leaves the bottom card at index 1 of
    // 1, so both cases detach the card.
    if (at >= pictures.size()) {
        hideCard();
        return;
    }
    if (pictures[at].quenlo)
        setQuenlo(pictures[at].quenlo);
    else
        setEquipment(pictures[at].equipment);
    showCard();
}

void Polaroid::adjustPrimaryHeight(size_t count) {
    // With the default heights, 0 or 1 picture puts the top card at -43, and 2 or more put it at
    // -93.
    setY(count <= 1 ? primarySingleY : primaryDoubleY);
}

void Polaroid::setQuenlo(const QuenloPtr& q, bool forceDead) {
    if (!q) {
        Utils::log("Can't show a survivor on a photo card without one.");
        return;
    }
    quenlo = q;
    equipment.reset();
    if (equipmentContainer_) equipmentContainer_->setVisible(false);
    if (bodyContainer_) bodyContainer_->setVisible(true);
    if (quenloBody) quenloBody->showQuenlo(q);
    if (auto field = gfx_ ? gfx_->child<platform::TextField>("quenloName") : nullptr)
        field->setText(q->quenloName());
    // The killed are checked before the injured, so a survivor in both lists gets the mark of the
    // dead. Without a report or forceDead there is no mark.
    int mark = 0;
    if (forceDead || (result && listed(result->killedQuenlos, q)))
        mark = 1;
    else if (result && listed(result->injuredQuenlos, q))
        mark = 2;
    setBlood(mark);
    bitmapize();
}

void Polaroid::setEquipment(const EquipmentPtr& e) {
    if (!e) {
        Utils::log("Can't show an item on a photo card without one.");
        return;
    }
    equipment = e;
    quenlo.reset();
    if (equipmentContainer_) equipmentContainer_->setVisible(true);
    if (bodyContainer_) bodyContainer_->setVisible(false);
    if (equipmentGfx) Utils::toggleChildVisibility(equipmentGfx, "equip" + e->type->identifier);
    if (auto field = gfx_ ? gfx_->child<platform::TextField>("quenloName") : nullptr)
        field->setText(e->equipmentName());
    // A lost item shares mark 2 with the injured; a found one has none.
    setBlood(result && listed(result->lostEquipment, e) ? 2 : 0);
    bitmapize();
}

void Polaroid::setPicture(const DisplayObjectPtr& picture, const std::optional<std::string>& caption) {
    if (bodyContainer_) {
        bodyContainer_->removeChildren();
        if (picture) bodyContainer_->addChild(picture);
        bodyContainer_->setVisible(true);
    }
    if (equipmentContainer_) equipmentContainer_->setVisible(false);
    // A missing caption clears the name line, so the text of an earlier picture doesn't stay.
    if (auto field = gfx_ ? gfx_->child<platform::TextField>("quenloName") : nullptr)
        field->setText(caption.value_or(""));
    setBlood(0);
    bitmapize();
}

void Polaroid::setBlood(int mark) {
    bloodMark_ = mark;
    // Both marks come off first, so at most one is on the art. The chosen one is added last and
    // lies above the other parts.
    for (auto& b : {blood1_, blood2_})
        if (b) b->removeFromParent();
    auto& shown = mark == 1 ? blood1_ : blood2_;
    if (mark && shown && gfx_) gfx_->addChild(shown);
}

void Polaroid::bitmapize() {
    if (!gfx_) return;
    std::optional<platform::Rect> bounds;
    // The front's bounds, measured in the art's own coordinates, are handed on as the area to
    // draw; art without a front passes none.
    if (front_) bounds = front_->getBounds(gfx_.get());
    auto picture = Utils::bitmapize(gfx_, 0, bounds);
    // The old picture's pixels go with it.
    removeChildren();
    raster_ = picture;
    if (picture) addChild(picture);
}

void Polaroid::polaroidClicked() {
    if (!Context::fort || !Context::gui) return;
    auto& roster = Context::gui->quenlosMenu;
    if (!roster) return;
    roster->show();
    // A card showing an item has no survivor, so a click on it just opens the roster.
    if (quenlo && roster->quenlosList) roster->quenlosList->selectOnlyQuenlo(quenlo);
}

void Polaroid::showCard() {
    // A card already in its holder is left alone and keeps its place among its siblings. In the
    // modes without a holder the lock gives null and nothing happens.
    if (auto holder = holder_.lock())
        if (parent() != holder) holder->addChild(shared_from_this());
}

void Polaroid::hideCard() {
    removeFromParent();
}

}  // namespace haldrune
