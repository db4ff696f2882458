/*
 * Runs the survivor card: name, skills, status, looks, equip button and portrait. build turns the
 * art into live controls once, and showQuenlo fills them for one survivor and can be called again
 * to refresh the card. Edits go straight into the survivor: changeLook and nameCommitted set its
 * fields, and equipClicked frees its item or opens the equipment menu. The portrait is composed in
 * the shared QuenloBody art and kept as a picture, so each visible change needs a new
 * drawPortrait.
 */
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/main/StartMenu.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloBody.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionRecovery.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::Container;
using platform::Event;
using platform::EventType;

namespace {
const std::vector<std::string> SKILL_KEYS = {"Leading", "Soldiering", "Scavenging", "Building", "Science"};
const std::string STATUS_CLASS = "GfxQuenloStatus";
const std::string TOOLTIP_CLASS = "GfxTooltipLeft";

bool planningShows() {
    return Context::gui && Context::gui->missionMenu && Context::gui->missionMenu->showing();
}
}  // namespace

QuenloEditorMenu::QuenloEditorMenu(const std::shared_ptr<Container>& gfx)
    : Menu(QuenlosMenu::adoptArt(gfx, ART_CLASS)) {}

void QuenloEditorMenu::build() {
    Menu::build();
    if (!gfx_) return;
    nameField_ = gfx_->child<platform::TextField>("quenloName");
    if (nameField_) {
        nameField_->setType(platform::TextField::Type::Input);
        nameField_->setMaxChars(NAME_MAX_CHARS);
        nameField_->setRestrict(NAME_RESTRICT);
        nameField_->addEventListener(EventType::MouseDown, [this](Event&) {
            // Only the press that starts an edit clears the text; nameFocused_ keeps a second
            // press, say to move the cursor, from wiping what was typed.
            if (Config::CLEAR_INPUT_TEXT && !nameFocused_) nameField_->setText("");
            nameFocused_ = true;
        });
        nameField_->addEventListener(EventType::KeyDown, [this](Event& e) {
            if (e.keyCode == platform::Key::ENTER) nameCommitted();
        });
    }
    // A press anywhere else lets go of the name field.
    gfx_->addEventListener(
        EventType::MouseDown,
        [this](Event& e) {
            // A press on the field itself is left out, as it would end the edit it begins.
            if (e.target != nameField_.get()) nameCommitted();
        },
        true);

    equipButton_ = VanticButton::replaceButton(gfx_->getChildByName("equipButton"),
                                               call(&QuenloEditorMenu::equipClicked), std::string("EQUIP"));
    for (auto& key : SKILL_KEYS) {
        // The skill symbols have no action of their own, so the click sound and hand cursor are
        // switched off to keep them from seeming pressable.
        if (auto symbol = VanticButton::replaceButton(gfx_->getChildByName("symbol" + key), {}, std::nullopt,
                                                      false, true)) {
            symbol->clickNoise = false;
            symbol->setUseHandCursor(false);
        }
    }
    if (auto statusArt = gfx_->getChildByName("status")) {
        // Each look's icons become copies of one picture per icon name.
        std::map<std::string, VanticBitmapPtr> pictures;
        for (auto& part : Utils::buttonClasses(statusArt, STATUS_CLASS)) {
            auto clip = std::dynamic_pointer_cast<Container>(part);
            if (!clip) continue;
            for (const char* path : {"dead", "mission.symbol"}) {
                auto icon = clip->byPath(path);
                if (!icon) continue;
                auto& picture = pictures[path];
                // The first look that has the icon supplies the picture, and the later looks reuse
                // it.
                if (!picture) picture = std::make_shared<VanticBitmap>(icon);
                Utils::replaceWithBitmap(icon, picture)->setMouseEnabled(false);
            }
        }
        statusButton_ = VanticButton::replaceButton(statusArt);
        if (statusButton_) {
            statusButton_->clickNoise = false;
            statusButton_->setUseHandCursor(false);
        }
    }
    for (const char* part : {"face", "hair", "accessory"}) {
        std::string name = part;
        // The menu owns these buttons through lookButtons_, so a shared pointer in the callback
        // would form a cycle and keep the card alive for good.
        std::weak_ptr<QuenloEditorMenu> weak = std::static_pointer_cast<QuenloEditorMenu>(self());
        if (auto b = VanticButton::replaceButton(gfx_->getChildByName(name + "Button"), [weak, name] {
                if (auto card = weak.lock()) card->changeLook(name);
            }))
            lookButtons_.push_back(b);
    }
    bodyContainer_ = gfx_->child<Container>("bodyContainer");
    if (auto mask = gfx_->getChildByName("bodyMask")) {
        // Measured in the container's own coordinates, because drawPortrait both places the body
        // by this rectangle and passes it on as the area of the picture. Must be read before the
        // mask is removed.
        maskBounds = mask->getBounds(bodyContainer_ ? bodyContainer_.get() : gfx_.get());
        mask->removeFromParent();
    }
}

std::string QuenloEditorMenu::skillText(int value) {
    // Skill values are kept in tenths: 15 is shown as 1.5.
    return Utils::roundNumber(value / 10.0, 1);
}

bool QuenloEditorMenu::canEquip(const QuenloPtr& q) {
    if (!q || q->dead()) return false;
    auto m = q->mission();
    // Items can change hands while the survivor has no mission, while the mission can still be
    // edited, or during a recovery mission.
    return !m || m->isEditable() || std::dynamic_pointer_cast<MissionRecovery>(m) != nullptr;
}

void QuenloEditorMenu::showQuenlo(const QuenloPtr& q) {
    // Commits a pending name while quenlo is still the old survivor; after the switch the typed
    // text would go to the new one.
    if (q != quenlo) nameCommitted();
    quenlo = q;
    // With no survivor the card keeps its last contents, but quenlo is null, so the edit methods
    // do nothing.
    if (!q || !gfx_) return;
    if (nameField_) nameField_->setText(q->quenloName());
    for (auto& key : SKILL_KEYS)
        if (auto field = gfx_->child<platform::TextField>("skill" + key))
            field->setText(skillText(q->getSkillValue(key)));

    auto m = q->mission();
    // Also tests m, which the tooltip and the days text below use without a check.
    bool onMission = q->onStartedMission() && m;
    std::string tooltip;
    // Death comes before the mission, and a living survivor who is not on a started mission gets
    // an empty tooltip.
    if (q->dead())
        tooltip = TextManager::filterText(Utils::deNull(q->howDied), q, true);
    else if (onMission)
        tooltip = Utils::capitalize(m->actionText, false);
    if (statusButton_ && statusButton_->originalButton) {
        // The button has several look clips, and each must get the same icons and days, or the
        // status would change with the button's look.
        for (auto& part : Utils::buttonClasses(statusButton_->originalButton, STATUS_CLASS)) {
            auto clip = std::dynamic_pointer_cast<Container>(part);
            if (!clip) continue;
            Utils::toggleVisible(clip->getChildByName("dead"), q->dead());
            Utils::toggleVisible(clip->getChildByName("mission"), onMission);
            if (onMission)
                if (auto days = clip->child<platform::TextField>("mission.days"))
                    days->setText(m->daysToGoDisplay());
        }
        statusButton_->setTextInClass(tooltip, TOOLTIP_CLASS);
    }
    // The same art serves every survivor, so the grey left by a dead one has to be undone for the
    // living.
    gfx_->setColorTransform(q->dead() ? Utils::GREY_TRANSFORM : Utils::NO_TRANSFORM);

    for (auto& b : lookButtons_)
        b->setEnabled(!q->dead());
    if (equipButton_) {
        equipButton_->setEnabled(canEquip(q));
        // The label follows the branch equipClicked will take: a survivor with an item gives it
        // up, one without gets the list.
        equipButton_->setText(std::string(q->equipment() ? "UNEQUIP" : "EQUIP"));
    }
    drawPortrait();
    showOnTop();
}

void QuenloEditorMenu::drawPortrait() {
    if (!bodyContainer_ || !quenlo) return;
    // The old picture goes first, or the new one would be stacked on top of it.
    if (portrait_) portrait_->removeFromParent();
    portrait_.reset();
    // The body and its frame are made once and reused. A window at x 10, y 20, 100 wide and 120
    // high puts the body at x 60, y 95.
    if (!quenloBody) {
        quenloBody = std::make_shared<QuenloBody>();
        // The portrait's art is centred on its origin 15 above the middle
        // of its window, as on the photo card.
        quenloBody->setPosition(maskBounds.x + maskBounds.width / 2,
                                maskBounds.y + maskBounds.height / 2 + 15);
        // The body's position counts only inside a parent, so the frame is what gets drawn.
        portraitFrame_ = std::make_shared<Container>();
        portraitFrame_->addChild(quenloBody);
    }
    quenloBody->showQuenlo(quenlo);
    // Taken right after composing, since the next portrait anywhere takes the shared art away.
    portrait_ = Utils::bitmapize(portraitFrame_, 0, maskBounds);
    if (portrait_) bodyContainer_->addChild(portrait_);
}

void QuenloEditorMenu::show() {
    bool listShows = Context::gui && Context::gui->quenlosMenu && Context::gui->quenlosMenu->showing();
    // The card belongs beside the survivor list or the mission screen, so with both hidden the
    // request is logged and dropped.
    if (!listShows && !planningShows()) {
        Utils::log("Not showing quenlo editor because quenlos menu & mission menu hidden");
        return;
    }
    Menu::show();
}

void QuenloEditorMenu::hide() {
    // Closing the card counts as finishing the name, so typed text is not lost.
    nameCommitted();
    Menu::hide();
}

void QuenloEditorMenu::equipClicked() {
    if (!quenlo) return;
    auto equipment = Context::gui ? Context::gui->equipmentMenu : nullptr;
    // A press while the item list is open only closes it, even if the survivor holds an item.
    if (equipment && equipment->showing()) {
        equipment->hide();
        return;
    }
    if (auto item = quenlo->equipment()) {
        // Frees the item first; showQuenlo then redraws the portrait without it and turns the
        // label back to EQUIP.
        item->setQuenlo(nullptr);
        showQuenlo(quenlo);
        if (planningShows() && QuenlosList::updateMission) QuenlosList::updateMission();
        return;
    }
    if (equipment) equipment->toggleEquipping(quenlo);
}

void QuenloEditorMenu::changeLook(const std::string& part) {
    // The dead keep their looks; this holds even if a call comes from somewhere other than the
    // disabled buttons.
    if (!quenlo || quenlo->dead()) return;
    bool m = quenlo->isMale;
    // The lists differ by gender, and any part other than face or hair counts as the accessory.
    if (part == "face")
        quenlo->face = StartMenu::getNextOption(quenlo->face, m ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE);
    else if (part == "hair")
        quenlo->hair = StartMenu::getNextOption(quenlo->hair, m ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE);
    else
        quenlo->accessory = StartMenu::getNextOption(
            quenlo->accessory, m ? Quenlo::ACCESSORIES_MALE_UNIQUE : Quenlo::ACCESSORIES_FEMALE_UNIQUE);
    // Only the portrait depends on the looks, so the rest of the card is left alone.
    drawPortrait();
}

void QuenloEditorMenu::nameCommitted() {
    nameFocused_ = false;
    if (!quenlo || !nameField_) return;
    std::string typed = Utils::trimSpaces(nameField_->text());
    // Blank or unchanged text leaves the name as it is. The field is then rewritten from the
    // survivor, which brings back a name that was cleared and drops outer spaces.
    if (!typed.empty() && typed != quenlo->quenloName()) quenlo->setQuenloName(typed);
    nameField_->setText(quenlo->quenloName());
}

}  // namespace haldrune
