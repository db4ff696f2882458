/*
 * Draws a survivor's row by filling in one shared piece of art and keeping a bitmap of the result
 * as the row's child. Changes arrive through update, which draws at once if a list is on screen
 * and otherwise marks the row dirty until a list calls updateBusyOnMission. Clicks change the
 * selection of the list on screen, and setSelected then adds or removes the highlight behind the
 * picture.
 */
#include "haldrune/gui/quenlos/QuenlosListItem.h"

#include <algorithm>

#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "haldrune/map/Map.h"
#include "haldrune/mission/Mission.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace haldrune {

using platform::Container;

namespace {
const platform::ResetRegistrar registered("QuenlosListItem", &QuenlosListItem::reset);
}

// The highlight is lifted out into its own bitmap, so it is not baked into the row pictures and
// can come and go without a redraw. A failure leaves GRAPHICS null, and a later call tries again.
bool QuenlosListItem::makeGraphics() {
    if (GRAPHICS) return true;
    auto& lib = platform::ArtLibrary::instance();
    auto cls = ConfigDevice::quenlosListItemGfxClass();
    if (!lib.has(cls)) return false;
    GRAPHICS = std::dynamic_pointer_cast<Container>(lib.create(cls));
    if (!GRAPHICS) return false;
    GRAPHICS_CONTAINER = std::make_shared<Container>();
    GRAPHICS_CONTAINER->addChild(GRAPHICS);
    if (auto hl = GRAPHICS->getChildByName("highlight")) {
        HIGHLIGHT = std::make_shared<VanticBitmap>(hl, 1);
        hl->removeFromParent();
    }
    if (auto mission = GRAPHICS->child<Container>("status.mission"))
        if (auto days = mission->getChildByName("days")) days->removeFromParent();
    return true;
}

void QuenlosListItem::reset() {
    GRAPHICS.reset();
    GRAPHICS_CONTAINER.reset();
    HIGHLIGHT.reset();
}

QuenlosListItem::QuenlosListItem(Quenlo* owner) : owner_(owner) {
    setName("quenloListItem");
    setMouseChildren(false);
    addEventListener(platform::EventType::Click, [this](platform::Event&) { clicked(); });
}

// Null after ownerGone, and also while the survivor is still being constructed, when no shared_ptr
// holds it yet.
QuenloPtr QuenlosListItem::quenlo() const {
    return owner_ ? owner_->weak_from_this().lock() : nullptr;
}

// owner_ is a plain pointer and must be cleared before the survivor is gone. The row itself may be
// held longer; drawing, selecting and clicking then return early.
void QuenlosListItem::ownerGone() {
    owner_ = nullptr;
    removeFromParent();
    removeChildren();
    bitmap_.reset();
}

std::shared_ptr<QuenlosList> QuenlosListItem::list() {
    auto& gui = Context::gui;
    if (!gui) return nullptr;
    if (gui->missionMenu && gui->missionMenu->showing()) return QuenlosList::missionMenuList.lock();
    if (gui->quenlosMenu && gui->quenlosMenu->showing()) return QuenlosList::quenlosMenuList.lock();
    return nullptr;
}

// On the survivors screen any mission makes a survivor busy. In mission planning the mission being
// planned does not count, so its own crew can still be changed.
bool QuenlosListItem::busy() const {
    auto l = list();
    auto q = quenlo();
    if (!l || !q) return false;
    auto m = q->mission();
    return m && !(l->isMissionMenu && m == l->mission);
}

void QuenlosListItem::update() {
    if (!list()) {
        dirty_ = true;
        return;
    }
    draw();
}

void QuenlosListItem::draw() {
    auto q = quenlo();
    if (!q || !Context::map || !Context::map->doneLoading) return;
    if (!Context::quenloManager || !Utils::vectorContains(Context::quenloManager->allQuenlos, q)) return;
    if (!makeGraphics()) return;
    // The returns above leave a dirty row dirty, so it is tried again later.
    dirty_ = false;
    showingBusyOnMission_ = busy();

    Drawn d;
    d.name = q->quenloName();
    d.dead = q->dead();
    d.busy = showingBusyOnMission_;
    if (auto name = GRAPHICS->child<platform::TextField>("quenloName")) name->setText(d.name);
    Utils::toggleVisible(GRAPHICS->byPath("status.dead"), d.dead);
    Utils::toggleVisible(GRAPHICS->byPath("status.mission"), d.busy);

    // Keeps up to three skills worth at least one whole level, ten points each. After the reversal
    // the first skill takes the last badge in use: values 47, 23 and 9 keep two, so job1 shows
    // level 2, job2 shows level 4 and job3 is hidden.
    std::vector<std::string> kept;
    for (auto& skill : q->orderedSkills())
        if (q->getSkillValue(skill) >= 10 && kept.size() < 3) kept.push_back(skill);
    std::reverse(kept.begin(), kept.end());
    for (size_t i = 0; i < 3; ++i) {
        auto badge = GRAPHICS->child<Container>("job" + std::to_string(i + 1));
        if (i >= kept.size()) {
            Utils::toggleVisible(badge, false);
            continue;
        }
        std::string job = platform::toLower(Quenlo::getJobName(kept[i]));
        int level = q->getSkillValue(kept[i]) / 10;
        d.badges.emplace_back(job, level);
        if (!badge) continue;
        badge->setVisible(true);
        for (auto& c : badge->children())
            c->setVisible(c->name() == job || c->name() == "level");
        if (auto lv = badge->child<platform::TextField>("level")) lv->setText(std::to_string(level));
    }
    d.grey = d.dead || d.busy;
    // The plain transform has to be set too, or the grey of a row drawn earlier would stay on the
    // shared art.
    GRAPHICS->setColorTransform(d.grey ? Utils::GREY_TRANSFORM : Utils::NO_TRANSFORM);
    drawn_ = std::move(d);

    if (bitmap_) bitmap_->removeFromParent();
    bitmap_ = Utils::bitmapize(GRAPHICS_CONTAINER, GUTTER);
    // This takes off the highlight as well; setSelected puts it back beneath the new picture.
    removeChildren();
    if (bitmap_) addChild(bitmap_);
    setSelected();
}

// Being busy depends on which list is on screen, so a row can need a redraw though its survivor
// did not change.
void QuenlosListItem::updateBusyOnMission() {
    if (dirty_ || busy() != showingBusyOnMission_) draw();
}

void QuenlosListItem::setSelected() {
    auto l = list();
    auto q = quenlo();
    if (!l || !q) return;
    if (Utils::vectorContains(l->selectedQuenlos, q)) {
        if (!highlight_ && HIGHLIGHT) highlight_ = HIGHLIGHT->makeBitmap();
        if (highlight_ && highlight_->parent().get() != this) addChildAt(highlight_, 0);
    } else if (highlight_) {
        highlight_->removeFromParent();
    }
}

bool QuenlosListItem::enabled() const {
    auto l = list();
    if (!l) return false;
    if (!l->isMissionMenu) return true;
    auto q = quenlo();
    if (!q || q->dead()) return false;
    if (!l->mission || !l->mission->isEditable()) return false;
    return !busy();
}

void QuenlosListItem::clicked() {
    auto l = list();
    auto q = quenlo();
    if (!l || !q) return;
    // Checked before the lock, so a drag that ends on a row neither selects it nor blocks the next
    // click.
    if (l->scrollbar && l->scrollbar->draggingNotClicking()) return;
    if (disabledWhileClicking_) return;
    disabledWhileClicking_ = true;
    // The timer may fire after the row is gone, hence the weak pointer. A second click 300 ms
    // after the first falls inside the 500 ms lock and is ignored.
    std::weak_ptr<QuenlosListItem> weak = std::static_pointer_cast<QuenlosListItem>(shared_from_this());
    Utils::startTimer(CLICK_LOCK_MS, [weak] {
        if (auto row = weak.lock()) row->disabledWhileClicking_ = false;
    });
    SoundPlayer::playClick();
    auto editor = Context::gui ? Context::gui->quenloEditorMenu : nullptr;
    // A survivor who cannot join or leave the crew can still be looked at on the card.
    if (!enabled()) {
        if (editor) editor->showQuenlo(q);
        return;
    }
    if (l->isMissionMenu) {
        if (Utils::vectorContains(l->selectedQuenlos, q))
            Utils::removeFromVector(q, l->selectedQuenlos);
        else
            l->selectedQuenlos.push_back(q);
        if (editor) editor->showQuenlo(q);
        if (QuenlosList::updateMission) QuenlosList::updateMission();
    } else {
        l->selectOnlyQuenlo(q);
    }
    setSelected();
}

}  // namespace haldrune
