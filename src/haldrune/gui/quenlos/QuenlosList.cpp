/*
 * Keeps a filtered, sorted list of survivors with a selection, and lays out their rows in a
 * scrolling container. A call to update takes the roster, filters and sorts it for the given
 * mission, picks a starting crew if the mission has not begun, and then places the rows. The rows
 * belong to the survivors and are shared between the lists, so update fills the container anew.
 * Rows read the selection back through the weak statics set in make, so it has to change before a
 * row is told to refresh.
 */
#include "haldrune/gui/quenlos/QuenlosList.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "haldrune/mission/Mission.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("QuenlosList", &QuenlosList::resetStatics);

// A skill that is not found gets the size of the list, one past the last index, so it sorts after
// the known ones.
int skillIndex(const std::string& skill) {
    const auto& all = Quenlo::SKILLS_PLUS_NONE;
    return static_cast<int>(std::find(all.begin(), all.end(), skill) - all.begin());
}
}  // namespace

void QuenlosList::resetStatics() {
    quenlosMenuList.reset();
    missionMenuList.reset();
    updateMission = nullptr;
}

// The statics are weak, so the caller must keep the returned list alive. A second list of the same
// mode takes over its static. Without art the list still sorts and selects but shows no rows.
std::shared_ptr<QuenlosList> QuenlosList::make(const std::shared_ptr<platform::Container>& art,
                                               bool isMissionMenu) {
    auto list = std::make_shared<QuenlosList>();
    list->isMissionMenu = isMissionMenu;
    list->gfx = art;
    if (art) list->quenlosContainer = art->child<platform::Container>("scrollingBox.content");
    if (!list->quenlosContainer) Utils::logError("Survivor list art has no scrollingBox.content");
    if (art)
        list->scrollbar =
            Scrollbar::make(art->child<platform::Container>("scrollbar"), list->quenlosContainer);
    (isMissionMenu ? missionMenuList : quenlosMenuList) = list;
    return list;
}

void QuenlosList::reset() {
    if (quenlosContainer) quenlosContainer->removeChildren();
    quenlos.clear();
    selectedQuenlos.clear();
    mission.reset();
}

// Compares the lowercased names first and uses case only to break a tie. Ann "Zip" Orr is compared
// as Ann Zip Orr, and names that differ in nothing but quotes count as equal.
bool QuenlosList::nameBefore(const std::string& a, const std::string& b) {
    auto strip = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != '"') out += c;
        return out;
    };
    std::string sa = strip(a), sb = strip(b);
    std::string la = platform::toLower(sa), lb = platform::toLower(sb);
    if (la != lb) return la < lb;
    return sa < sb;
}

bool QuenlosList::available(const QuenloPtr& q) const {
    auto m = q->mission();
    return !m || (mission && m == mission);
}

// Needs a mission. Skill values add up, but SKILL_NONE sets the score from the level: a highest
// level of 3 gives 7 and one of 8 gives 2, which puts the less skilled first.
int QuenlosList::bestSkillScore(const QuenloPtr& q) const {
    int score = 0;
    for (auto& skill : mission->bestQuenloSkills) {
        if (skill == Quenlo::SKILL_NONE)
            score = 10 - q->highestLevel();
        else
            score += q->getSkillValue(skill);
    }
    return score;
}

void QuenlosList::sortQuenlos(std::vector<QuenloPtr>& list) const {
    bool bySkill = mission && !mission->bestQuenloSkills.empty();
    std::stable_sort(list.begin(), list.end(), [&](const QuenloPtr& a, const QuenloPtr& b) {
        if (a->dead() != b->dead()) return !a->dead();
        bool avA = available(a), avB = available(b);
        if (avA != avB) return avA;
        bool selA = Utils::vectorContains(selectedQuenlos, a),
             selB = Utils::vectorContains(selectedQuenlos, b);
        if (selA != selB) return selA;
        if (bySkill) {
            int sa = bestSkillScore(a), sb = bestSkillScore(b);
            // Two scores of zero or less count as a tie, and the later tests decide.
            if ((sa > 0 || sb > 0) && sa != sb) return sa > sb;
        }
        int ia = skillIndex(a->highestSkill()), ib = skillIndex(b->highestSkill());
        if (ia != ib) return ia < ib;
        if (a->highestLevel() != b->highestLevel()) return a->highestLevel() < b->highestLevel();
        return nameBefore(a->quenloName(), b->quenloName());
    });
}

void QuenlosList::update(const MissionPtr& m) {
    // Set before the sort, because the comparator reads both the mission and the selection.
    mission = m;
    quenlos = Context::quenloManager ? Context::quenloManager->allQuenlos : std::vector<QuenloPtr>{};
    selectedQuenlos = (m && m->started()) ? m->quenlosClone() : std::vector<QuenloPtr>{};
    // Survivors already selected stay in the list whatever the filter says. The filters run one
    // after the other, so the rest must pass both when both apply.
    auto keep = [&](auto pred) {
        std::vector<QuenloPtr> kept;
        for (auto& q : quenlos)
            if (Utils::vectorContains(selectedQuenlos, q) || pred(q)) kept.push_back(q);
        quenlos = std::move(kept);
    };
    if (m && m->onlyAllowBestSkill) {
        keep([&](const QuenloPtr& q) {
            for (auto& skill : m->bestQuenloSkills)
                if (q->getSkillLevel(skill) >= m->minLevel()) return true;
            return false;
        });
    }
    if (m && m->requiredNpc) keep([&](const QuenloPtr& q) { return q->npcValue == m->requiredNpc; });
    sortQuenlos(quenlos);

    if (m && !m->started()) {
        if (m->minQuenlosRequired > static_cast<int>(quenlos.size())) {
            Utils::log("Not enough quenlos to autoselect for mission: " + m->toString());
        } else {
            // Picks in list order but inserts at the front: with two needed and A, B and C idle,
            // the selection becomes B, A and the card shows B. Too few idle survivors leave the
            // crew below the minimum.
            for (auto& q : quenlos) {
                if (static_cast<int>(selectedQuenlos.size()) >= m->minQuenlosRequired) break;
                if (!q->dead() && q->isIdle() && !Utils::vectorContains(selectedQuenlos, q))
                    selectedQuenlos.insert(selectedQuenlos.begin(), q);
            }
        }
    }
    if (!selectedQuenlos.empty() && Context::gui && Context::gui->quenloEditorMenu)
        Context::gui->quenloEditorMenu->showQuenlo(selectedQuenlos.front());

    if (quenlosContainer) {
        quenlosContainer->removeChildren();
        for (size_t i = 0; i < quenlos.size(); ++i) {
            auto& row = quenlos[i]->listItem;
            if (!row) continue;
            row->updateBusyOnMission();
            row->setSelected();
            row->setName("quenlo" + std::to_string(quenlos[i]->quenloId));
            // The index sets the place: the third row sits at 136, and a survivor without a row
            // leaves a gap. Inserting at 0 puts later rows behind earlier ones.
            row->setY(static_cast<double>(i) * QuenlosListItem::SPACING);
            quenlosContainer->addChildAt(row, 0);
        }
    }
    if (scrollbar) scrollbar->resetToTop();
}

void QuenlosList::selectOnlyQuenlo(const QuenloPtr& q) {
    // An empty list gives null from firstQuenlo; the selection then stays as it is.
    if (!q) return;
    // The selection is emptied before the old rows refresh, because setSelected looks the survivor
    // up in it and would otherwise keep the highlight.
    auto old = std::move(selectedQuenlos);
    selectedQuenlos.clear();
    for (auto& o : old)
        if (o->listItem) o->listItem->setSelected();
    selectedQuenlos.push_back(q);
    if (q->listItem) q->listItem->setSelected();
    if (Context::gui && Context::gui->quenloEditorMenu) Context::gui->quenloEditorMenu->showQuenlo(q);
}

}  // namespace haldrune
