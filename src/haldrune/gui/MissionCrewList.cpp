/*
 * Picks which survivors a mission may take, orders them, preselects a crew and draws the visible
 * part as clickable rows. update() sets the mission, fills listed_ and selected_ and draws; taps
 * and scrolling then change selected_ or firstRow_ and redraw everything. The selection stays in
 * this list: nothing here writes it to the mission, so the owner reads it back, for example from
 * onChange.
 */
#include "haldrune/gui/MissionCrewList.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"

namespace haldrune {

using platform::Container;

MissionCrewList::MissionCrewList(std::shared_ptr<Container> content) : content_(std::move(content)) {}

// With 10 survivors listed the last allowed first row is 10 - 8 = 2, so scrolling by 3 from row 1
// stops at 2. With 8 or fewer it is 0 and the list doesn't move.
void MissionCrewList::scrollBy(int rows) {
    int last = std::max(0, static_cast<int>(listed_.size()) - VISIBLE_ROWS);
    int first = std::clamp(firstRow_ + rows, 0, last);
    if (first == firstRow_) return;
    firstRow_ = first;
    drawRows();
}

void MissionCrewList::reset() {
    if (content_) content_->removeChildren();
    mission_.reset();
    listed_.clear();
    selected_.clear();
    firstRow_ = 0;
}

// Being on the mission now planned doesn't count as busy, so its own crew can still be tapped.
bool MissionCrewList::busy(const Quenlo& q) const {
    auto m = q.mission();
    return m && m != mission_;
}

bool MissionCrewList::enabled(const QuenloPtr& q) const {
    return q && mission_ && !q->dead() && mission_->isEditable() && !busy(*q);
}

void MissionCrewList::update(const MissionPtr& mission) {
    // Set before anything else because busy(), used in the sorting and drawing below, compares
    // against it.
    mission_ = mission;
    listed_.clear();
    selected_.clear();
    firstRow_ = 0;
    if (!mission || !Context::quenloManager) {
        drawRows();
        return;
    }
    if (mission->started()) selected_ = mission->quenlosClone();
    for (auto& q : Context::quenloManager->allQuenlos) {
        // Crew of a started mission stay listed even if they no longer meet its requirements, so
        // they can still be taken out.
        bool keep = Utils::vectorContains(selected_, q);
        bool fits =
            (!mission->requiredNpc || q->npcValue == mission->requiredNpc) &&
            (!mission->onlyAllowBestSkill ||
             std::any_of(mission->bestQuenloSkills.begin(), mission->bestQuenloSkills.end(),
                         [&](const std::string& s) { return q->getSkillLevel(s) >= mission->minLevel(); }));
        if (keep || fits) listed_.push_back(q);
    }
    // The living and free first, the crew before the rest, else roster order.
    std::stable_sort(listed_.begin(), listed_.end(), [this](const QuenloPtr& a, const QuenloPtr& b) {
        // Lower ranks come first: a living, free survivor has 0 in the crew and 1 outside it, a
        // busy one outside the crew 3, a dead free one outside it 5. Death weighs 4, more than the
        // other two together.
        auto rank = [this](const QuenloPtr& q) {
            return (q->dead() ? 4 : 0) + (busy(*q) ? 2 : 0) + (Utils::vectorContains(selected_, q) ? 0 : 1);
        };
        return rank(a) < rank(b);
    });
    if (!mission->started()) {
        if (mission->minQuenlosRequired > static_cast<int>(listed_.size())) {
            Utils::logError("Not enough quenlos to autoselect for mission: ", mission->toString());
        } else {
            // Each pick goes to the front, so a minimum of 2 with A and B idle gives B, A. Dead or
            // busy survivors count in the size check above but are passed over here, so fewer than
            // the minimum may be picked.
            for (auto& q : listed_) {
                if (static_cast<int>(selected_.size()) >= mission->minQuenlosRequired) break;
                if (!q->dead() && q->isIdle() && !Utils::vectorContains(selected_, q))
                    selected_.insert(selected_.begin(), q);
            }
        }
    }
    drawRows();
}

void MissionCrewList::rowClicked(const QuenloPtr& q) {
    if (!enabled(q)) return;
    if (Utils::vectorContains(selected_, q))
        Utils::removeFromVector(q, selected_);
    else
        selected_.push_back(q);
    drawRows();
    if (onChange) onChange();
}

void MissionCrewList::drawRows() {
    if (!content_) return;
    content_->removeChildren();
    auto& library = platform::ArtLibrary::instance();
    if (!library.has("GfxMissionCrewRow")) return;
    int last = std::min(static_cast<int>(listed_.size()), firstRow_ + VISIBLE_ROWS);
    for (int i = firstRow_; i < last; ++i) {
        auto& q = listed_[static_cast<size_t>(i)];
        auto row = platform::as<Container>(library.create("GfxMissionCrewRow"));
        if (!row) continue;
        row->setName("quenlo" + std::to_string(q->quenloId));
        // Rows are placed relative to the first one shown: after scrolling to row 2, entry 9 sits
        // at (9 - 2) * 44 = 308.
        row->setY((i - firstRow_) * SPACING);
        if (auto name = row->child<platform::TextField>("quenloName")) name->setText(q->quenloName());
        if (auto status = row->child<platform::TextField>("quenloStatus"))
            status->setText(q->dead() ? "dead" : busy(*q) ? "busy" : "");
        if (auto highlight = row->getChildByName("highlight"))
            highlight->setVisible(Utils::vectorContains(selected_, q));
        // Uses the same test as rowClicked, so a grey row is one whose tap does nothing.
        if (!enabled(q)) row->setColorTransform(Utils::GREY_TRANSFORM);
        // Held weakly so that a drawn row doesn't keep a removed survivor alive.
        std::weak_ptr<Quenlo> weak = q;
        // The list lives as long as mission planning, which holds it.
        row->addEventListener(platform::EventType::Click, [this, weak](platform::Event&) {
            if (auto s = weak.lock()) rowClicked(s);
        });
        content_->addChild(row);
    }
}

}  // namespace haldrune
