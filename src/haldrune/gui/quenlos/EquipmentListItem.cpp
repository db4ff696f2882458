/*
 * Fills one row of the equipment list by writing an item's details into a single shared clip and
 * taking a picture of it. The clip is made on first need and dropped by reset, so rows hold only
 * their own pictures and need setEquipment again to change. setEquipment also decides whether the
 * row can be tapped, reading the equipment menu reached through Context::gui. A tap goes from
 * clicked to the menu's equipmentClicked, which hands the item over.
 */
#include "haldrune/gui/quenlos/EquipmentListItem.h"

#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace haldrune {

using platform::Container;

namespace {
const platform::ResetRegistrar registered("EquipmentListItem", &EquipmentListItem::reset);
}

bool EquipmentListItem::makeGraphics() {
    // A failed attempt leaves GRAPHICS null, so the next call tries again; once made, the clip is
    // reused until reset.
    if (GRAPHICS) return true;
    auto& lib = platform::ArtLibrary::instance();
    if (!lib.has(ART_CLASS)) return false;
    GRAPHICS = std::dynamic_pointer_cast<Container>(lib.create(ART_CLASS));
    if (!GRAPHICS) return false;
    // The art's own highlight would end up in every picture, so it goes; setHighlight adds a
    // separate bitmap instead.
    if (auto hl = GRAPHICS->getChildByName("highlight")) hl->removeFromParent();
    GRAPHICS_CONTAINER = std::make_shared<Container>();
    GRAPHICS_CONTAINER->addChild(GRAPHICS);
    return true;
}

void EquipmentListItem::reset() {
    GRAPHICS.reset();
    GRAPHICS_CONTAINER.reset();
}

EquipmentListItem::EquipmentListItem() {
    setName("equipmentListItem");
    setMouseChildren(false);
    addEventListener(platform::EventType::Click, [this](platform::Event&) { clicked(); });
}

std::string EquipmentListItem::bonusText(int bonus) {
    // Only a positive bonus needs a sign added: 5 gives "+0.5", while -5 brings its own minus.
    return (bonus > 0 ? "+" : "") + Utils::roundNumber(bonus / 10.0, 1);
}

void EquipmentListItem::setEquipment(const EquipmentPtr& item) {
    // Held weakly: the row does not keep an item alive, and equipment() returns null once it is
    // gone.
    equipment_ = item;
    Drawn d;
    if (item) {
        d.name = item->equipmentNameWithSpecies();
        d.equipped = item->equipped();
        for (auto& skill : Quenlo::SKILLS) {
            int bonus = item->type->getBonus(skill);
            // Skills without a bonus take no badge, and the art has room for four (skill1 to
            // skill4). Bonuses of 5, 0 and 12 fill two badges, "+0.5" and "+1.2", with no gap
            // between them.
            if (bonus == 0 || d.badges.size() >= 4) continue;
            d.badges.emplace_back(platform::toLower(Quenlo::getJobName(skill)), bonusText(bonus));
        }
    }
    if (makeGraphics()) {
        if (auto name = GRAPHICS->child<platform::TextField>("equipmentName")) name->setText(d.name);
        Utils::toggleVisible(GRAPHICS->getChildByName("equipped"), d.equipped);
        for (size_t i = 0; i < 4; ++i) {
            auto badge = GRAPHICS->child<Container>("skill" + std::to_string(i + 1));
            if (!badge) continue;
            badge->setVisible(i < d.badges.size());
            if (i >= d.badges.size()) continue;
            // A badge clip is matched by child name: only the job's child, in lower case, and the
            // level text stay visible.
            for (auto& c : badge->children())
                c->setVisible(c->name() == d.badges[i].first || c->name() == "level");
            if (auto lv = badge->child<platform::TextField>("level")) lv->setText(d.badges[i].second);
        }
        // The clip still carries the look of the row drawn before, so the plain transform must be
        // set as well as the grey one, and before the picture is taken.
        GRAPHICS->setColorTransform(d.equipped ? Utils::GREY_TRANSFORM : Utils::NO_TRANSFORM);
        if (bitmap_) bitmap_->removeFromParent();
        bitmap_ = Utils::bitmapize(GRAPHICS_CONTAINER, GUTTER);
        removeChildren();
        if (bitmap_) addChild(bitmap_);
    }
    drawn_ = std::move(d);
    auto menu = Context::gui ? Context::gui->equipmentMenu : nullptr;
    // Worked out only here, so a change of equippingQuenlo or of the item's holder reaches the row
    // with the next setEquipment.
    enabled_ = menu && menu->equippingQuenlo && item && !item->equipped();
    setHighlight(false);
}

void EquipmentListItem::setHighlight(bool on) {
    if (on) {
        // The highlight bitmap is made at the first highlighting and then kept for reuse.
        if (!highlight_ && QuenlosListItem::makeGraphics() && QuenlosListItem::HIGHLIGHT)
            highlight_ = QuenlosListItem::HIGHLIGHT->makeBitmap();
        // Index 0 puts the highlight behind the row's picture.
        if (highlight_ && highlight_->parent().get() != this) addChildAt(highlight_, 0);
    } else if (highlight_) {
        highlight_->removeFromParent();
    }
}

void EquipmentListItem::clicked() {
    auto menu = Context::gui ? Context::gui->equipmentMenu : nullptr;
    if (!menu) return;
    // A click that ends a drag of the list must not pick an item.
    if (menu->scrollbar && menu->scrollbar->draggingNotClicking()) return;
    if (!enabled_) return;
    SoundPlayer::playClick();
    menu->equipmentClicked(std::static_pointer_cast<EquipmentListItem>(shared_from_this()));
    // Comes after equipmentClicked, which turns off the highlight of the previously selected row,
    // and that may be this one.
    setHighlight(true);
}

}  // namespace haldrune
