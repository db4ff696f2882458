/*
 * Writes and shows the statistics screen with its six panels and lets the player rename the city.
 * showPanel stores the key and calls show, which gets a warning and a body from panelParts,
 * typesets the body and shrinks the text until it fits. The panel writers return plain lines whose
 * marks typeset relies on: a leading tab for an indented entry, a trailing colon for a heading.
 * The result is set as HTML, so names and keys from the game are escaped while the lines are
 * written. The city's name lives in the fort; the text field only edits it.
 */
#include "haldrune/gui/StatsMenu.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionPostLead.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/display/text_field.h"
#include "platform/services/text_util.h"

namespace haldrune {

using namespace platform;

namespace {

// A name or key put into the panel's rich text.
std::string esc(const std::string& s) {
    return platform::escapeHtml(s);
}

std::string str(long long n) {
    return std::to_string(n);
}

// typeset recognises an entry by this character at the start of its line. It is a char pointer, so
// a line that continues with a literal wraps it in std::string first: two pointers cannot be
// added.
const char* const TAB = "\t";

std::string quenlosPanel(Fort& fort, QuenloManager& qm) {
    const int living = qm.numLivingQuenlos();
    const int idle = static_cast<int>(qm.idleQuenlos().size());
    std::string t = "Houses:\n";
    t += TAB + str(DifficultyManager::baseHouses) + " base houses\n";
    // Whatever exceeds the base is credited to buildings: 12 houses with a base of 8 give 4.
    t += TAB + str(fort.numHouses() - DifficultyManager::baseHouses) + " from burbs/apartments\n";
    t += TAB + str(fort.numHouses()) + " total houses\n";
    t += TAB + str(living) + " living Survivors\n";
    t += std::string(TAB) + "Space for " + str(qm.quenloSlotsAvail()) + " more\n";
    t += "\nSurvivors:\n";
    // Every living survivor who is not idle counts as being on a mission.
    t += TAB + str(living - idle) + " on missions\n";
    t += TAB + str(idle) + " idle (guarding the fort)\n";
    t += TAB + str(static_cast<long long>(qm.deadQuenlos().size())) + " dead\n";
    std::vector<std::string> jobs;
    // A survivor counts under each skill of at least level 1, so these numbers can add up to more
    // than the living. Skills that nobody has are left out.
    for (auto& skill : Quenlo::SKILLS) {
        int count = 0;
        for (auto& q : qm.livingQuenlos)
            if (q && q->getSkillLevel(skill) >= 1) ++count;
        if (count > 0) jobs.push_back(str(count) + " " + Quenlo::getJobName(skill) + (count == 1 ? "" : "s"));
    }
    std::string summary;
    // The ", " between jobs also tells typeset that the line is a list and has no figure to align.
    for (size_t i = 0; i < jobs.size(); ++i)
        summary += (i ? ", " : "") + jobs[i];
    t += TAB + summary + ".\n\n";
    return t;
}

std::string equipmentPanel(Fort& fort) {
    int held = 0;
    for (auto& e : fort.equipment)
        if (e && e->quenlo()) ++held;
    const int total = static_cast<int>(fort.equipment.size());
    std::string t = "Equipment:\n";
    t += TAB + str(total) + " total items\n";
    t += TAB + str(held) + " equipped\n";
    t += TAB + str(total - held) + " not being used\n\n";
    return t;
}

std::string foodPanel(Fort& fort, QuenloManager& qm) {
    const int farms = fort.numFarms(), perFarm = DifficultyManager::foodPerFarm();
    std::string t = "Food:\n";
    t += TAB + str(fort.numFood()) + " stockpiled\n";
    t += TAB + str(farms) + (farms == 1 ? " farm produces " : " farms each produce ") + str(perFarm) +
         " food per day\n";
    t += TAB + str(fort.numFarmersBonusFood()) + " bonus food from farmers\n";
    // 3 farms at 4 food each and 2 bonus food give 14. The product is formed in 64 bits.
    t += TAB + str(static_cast<long long>(farms) * perFarm + fort.numFarmersBonusFood()) +
         " total food produced per day\n";
    // Each living survivor eats one food a day, so the head count is printed as it stands.
    t += TAB + str(qm.numLivingQuenlos()) + " food eaten per day\n";
    if (int extra = PlotSelfish::extraFoodEatenPerTurn(); extra > 0) {
        // The name is added only if that survivor is found; the amount is printed either way.
        auto b = qm.getNpc(Quenlo::NPC_SELFISH_BLACKMAILER);
        t += TAB + str(extra) + " given to blackmailer" + (b ? " " + esc(b->quenloName()) : "") + "\n";
    }
    const int change = fort.foodChangePerTurn();
    // The word carries the sign, so the number is printed without one. No change at all reads
    // "Losing 0 food per day".
    t += std::string("\n") + (change > 0 ? "Gaining " : "Losing ") + str(std::abs(change)) + " food per day";
    return t;
}

std::string moralePanel(Fort& fort) {
    const int morale = fort.morale();
    double rate = 0;
    int leaders = 0;
    for (auto& m : fort.missions) {
        auto post = std::dynamic_pointer_cast<MissionPostLead>(m);
        // The cast also yields null for an empty entry, so no separate check is needed.
        if (!post || post->finished) continue;
        ++leaders;
        // A leader who needs 4 days for a point adds 0.25 and one who needs 3 adds 0.33, which
        // prints as "+0.58". The test avoids a division by zero; such a leader is still counted in
        // the line.
        if (post->daysPerMorale() > 0) rate += 1.0 / post->daysPerMorale();
    }
    std::string t = "Happiness:\n";
    t += TAB + str(fort.moraleBuildingBonus()) + "% from buildings\n";
    // Events get what buildings do not explain: 60 in total with 20 from buildings leaves 40, and
    // the figure turns negative when the total is below the buildings' share.
    t += TAB + str(morale - fort.moraleBuildingBonus()) + "% from events\n";
    t += TAB + str(morale) + "% total\n";
    t += std::string(TAB) + "+" + Utils::roundNumber(rate, 2) + " per day from " + str(leaders) +
         " leaders preaching/bartending";
    if (fort.rioting) t += "\nRioting - missions did not advance!";
    if (fort.riotingCelebrating) t += "\nCelebrating - missions did not advance!";
    if (Config::DEBUG_MODE) {
        // Copied into a vector to be sorted by day, latest first; flags of the same day keep the
        // order they had in the fort.
        std::vector<std::pair<std::string, int>> flags(fort.plotEventDays.begin(), fort.plotEventDays.end());
        std::stable_sort(flags.begin(), flags.end(), [](auto& a, auto& b) { return a.second > b.second; });
        t += "\nPlots (DEBUG_MODE):\n";
        t += TAB;
        for (size_t i = 0; i < flags.size(); ++i) {
            t += str(flags[i].second) + "-" + esc(flags[i].first) + ", ";
            // Breaks the line after every second flag.
            if (i % 2 == 1) t += std::string("\n") + TAB;
        }
        t += "\n";
    }
    return t;
}

std::string dangerPanel(Fort& fort, QuenloManager& qm) {
    std::string t = "Difficulty: " + esc(fort.difficulty) + "\n";
    t += "Map Size: " + esc(fort.mapsize) + "\n";
    t += "\nDefense:\n";
    t += TAB + str(static_cast<long long>(qm.idleQuenlos().size())) + " idle defenders\n";
    t += TAB + str(static_cast<long long>(qm.activeGuardDutyQuenlos().size())) + " on guard duty\n";
    t += TAB + str(fort.defenseBuildingBonus()) + " defense from buildings\n";
    t += TAB + str(fort.defenseActiveGuardBonus()) + " defense active guards\n";
    t += TAB + str(fort.defenseIdleQuenlosBonus()) + " defense from idle survivors\n";
    t += TAB + str(fort.defenseValue()) + " total defense \n";
    t += "\nThreat:\n";
    // The horde's share is the difference between the two threat figures: 120 with it and 90
    // without give 30 extra. The extra line is left out when there is none.
    const int ignoreMob = ZombieAttackManager::surroundingThreatIgnoreMob();
    t += TAB + str(ignoreMob) + " Surrounding zombies\n";
    if (int extra = ZombieAttackManager::surroundingThreat() - ignoreMob; extra > 0)
        t += TAB + str(extra) + " Extra horde zombies\n";
    t += TAB + Utils::roundNumber(FortUtils::attackDanger()) + "% Danger of loss during attack\n";
    t += TAB;
    if (ZombieMobManager::zombieMobSquare()) {
        const int distance = ZombieMobManager::mobDistance();
        // A distance of 1 means the coming night, so it gets its own wording instead of a count.
        t += distance == 1 ? std::string("Horde attack tonight\n")
                           : str(distance) + " Days until horde attack\n";
    }
    return t;
}

std::string missionsPanel(Fort& fort) {
    std::string t = "Fortified squares (double sized count as 2):\n";
    t += TAB + str(fort.numSquareChunks()) + " out of a needed " + str(DifficultyManager::neededSquares) +
         "\n";
    // Empty entries are skipped before their type is read.
    bool hall = std::any_of(fort.fortifiedSquares.begin(), fort.fortifiedSquares.end(),
                            [](auto& sq) { return sq && sq->type() == MapSquareType::cityHall; });
    t += std::string(TAB) + "Fortified City Hall? " + (hall ? "Yes" : "No") + "\n";
    t += "\nResearch:\n";
    std::vector<std::string> techs;
    for (auto& tech : MissionTech::TECH_TYPES)
        if (fort.hasTech(tech)) techs.push_back(tech);
    std::string list;
    for (size_t i = 0; i < techs.size(); ++i)
        list += (i ? ", " : "") + esc(techs[i]);
    // The full stop belongs to both forms, so the line ends the same way with or without techs.
    t += TAB + (techs.empty() ? std::string("None yet.") : list + ".") + "\n";
    t += "\nMissions:\n";
    bool any = false;
    for (auto& m : fort.missions) {
        // Finished missions may still be in the fort's list. any is set only past this test, so a
        // list holding nothing else still reads "None."
        if (!m || m->finished) continue;
        any = true;
        const size_t crew = m->quenlosClone().size();
        // The singular and plural endings bring their own space, as the action text follows
        // directly.
        t += TAB + str(static_cast<long long>(crew)) + " survivor" + (crew == 1 ? " " : "s ") +
             esc(m->actionText) + " at the " + esc(m->square ? m->square->squareName() : std::string()) +
             "\n";
    }
    if (!any) t += std::string(TAB) + "None.";
    return t;
}

}  // namespace

std::pair<std::string, std::string> StatsMenu::panelParts(const std::string& key) {
    auto fortPtr = Context::fort;
    auto qmPtr = Context::quenloManager;
    // Without a game both parts are empty, and an unknown key ends the same way, so callers need
    // no check of their own.
    if (!fortPtr || !qmPtr) return {};
    Fort& fort = *fortPtr;
    QuenloManager& qm = *qmPtr;
    std::string warning, body;
    if (key == PANEL_QUENLOS) {
        // Warns already when a single place is left, not only when the fort is full.
        if (qm.quenloSlotsAvail() <= 1) warning = "Warning: Out of Room!";
        body = quenlosPanel(fort, qm);
    } else if (key == PANEL_EQUIPMENT) {
        body = equipmentPanel(fort);
    } else if (key == PANEL_FOOD) {
        // Looks four days ahead at the present rate. With a change of -3, a stock of 11 gives -1
        // and warns, while 12 gives 0 and does not.
        if (fort.numFood() + 4 * fort.foodChangePerTurn() < 0) warning = "Warning: Supplies Low!";
        body = foodPanel(fort, qm);
    } else if (key == PANEL_MORALE) {
        // A happiness of exactly 30 warns, while a danger of exactly 15 below does not.
        if (fort.morale() <= 30) warning = "Warning: Unhappy!";
        body = moralePanel(fort);
    } else if (key == PANEL_DANGER) {
        if (FortUtils::attackDanger() > 15) warning = "Warning: High Danger!";
        body = dangerPanel(fort, qm);
    } else if (key == PANEL_MISSIONS) {
        body = missionsPanel(fort);
    }
    return {warning, body};
}

std::string StatsMenu::panelText(const std::string& key) {
    auto [warning, body] = panelParts(key);
    // The body keeps its tabs and bare headings here; only show passes it through typeset.
    return (warning.empty() ? "" : TextManager::redText(warning + "\n\n")) + body;
}

std::string StatsMenu::typeset(const std::string& body) {
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty pieces, the one after a final newline included, so
    // that joining the lines again preserves the blank ones. An empty body gives one empty line.
    for (size_t at = 0;;) {
        size_t end = body.find('\n', at);
        lines.push_back(body.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // A line's figure: the number it starts with ("12", "+0.58", "13%"); a
    // list ("3 Soldiers, 1 Builder.") has none.
    auto figure = [](const std::string& line) {
        if (line.find(", ") != std::string::npos) return std::string();
        // "13% from buildings" stops at the space and gives "13%". If every character fits, n is
        // npos, the whole line is the figure, and the test below must not index the line.
        size_t n = line.find_first_not_of("0123456789+-.%");
        std::string f = line.substr(0, n);
        bool spaced = n == std::string::npos || line[n] == ' ';
        // A digit is required, so a lone sign or an empty prefix does not pass as a figure.
        return spaced && f.find_first_of("0123456789") != std::string::npos ? f : std::string();
    };
    size_t column = 0;
    // The widest figure sets the column for the whole panel.
    for (auto& line : lines)
        if (line.rfind(TAB, 0) == 0) column = std::max(column, figure(line.substr(1)).size());
    const std::string mono = "<font face=\"DejaVu Sans Mono\">";
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i) out += "\n";
        if (line.rfind(TAB, 0) == 0) {
            std::string rest = line.substr(1), f = figure(rest);
            // The padding in a fixed-width font aligns the figures on the right: beside "120", a
            // "3" gets two blanks. The column was measured over these same lines, so the
            // subtraction cannot go below zero. A line without a figure gets blanks for the full
            // width.
            out += "    " + mono + std::string(column - f.size(), ' ');
            out += f.empty() ? "</font>" + rest : "<b>" + f + "</b></font>" + rest.substr(f.size());
        } else if (!line.empty() && line.back() == ':') {
            out += "<b><font color=\"" + std::string(HEADING_COLOR) + "\">" + line + "</font></b>";
        } else if (size_t colon = line.find(": "); colon != std::string::npos) {
            // Only the label takes the heading colour, up to and including its colon; the value
            // after it stays plain.
            out += "<b><font color=\"" + std::string(HEADING_COLOR) + "\">" + line.substr(0, colon + 1) +
                   "</font></b>" + line.substr(colon + 1);
        } else if (!line.empty()) {
            // What remains are unindented sentences such as the daily food change.
            out += "<b>" + line + "</b>";
        }
    }
    return out;
}

void StatsMenu::build() {
    Menu::build();
    if (!gfx_) return;
    const std::pair<const char*, const std::string*> tabs[] = {
        {"panelSurvivors", &PANEL_QUENLOS},   {"panelFood", &PANEL_FOOD},
        {"panelMorale", &PANEL_MORALE},       {"panelDanger", &PANEL_DANGER},
        {"panelEquipment", &PANEL_EQUIPMENT}, {"panelMissions", &PANEL_MISSIONS}};
    // Matched to tabs by position, so both arrays must be changed together.
    const char* captions[] = {"SURVIVORS", "FOOD", "HAPPINESS", "DANGER", "EQUIPMENT", "MISSIONS"};
    std::weak_ptr<StatsMenu> weak = std::static_pointer_cast<StatsMenu>(shared_from_this());
    for (size_t i = 0; i < std::size(tabs); ++i) {
        // The handler outlives this array, so it captures a copy of the key.
        std::string key = *tabs[i].second;
        // Without the over look, so that the pointer resting on the tab it
        // has just chosen never hides the selected look.
        auto b = VanticButton::replaceButton(
            part(tabs[i].first),
            [weak, key] {
                if (auto m = weak.lock()) m->showPanel(key);
            },
            std::string(captions[i]), false);
        // Kept even when the art lacks the tab; show tests the button before using it.
        tabs_.emplace_back(key, b);
    }
    VanticButton::replaceButton(
        part("panelResults"), [] { ResultsMenu::showResults(); }, "TODAY'S RESULTS");
    actionButton_ = VanticButton::replaceButton(part("actionButton"), call(&StatsMenu::hyperlinkClicked));
    // The button's depth is noted before show first removes it, so that it can return to the same
    // layer.
    if (actionButton_) actionIndex_ = gfx_->getChildIndex(actionButton_.get());
    if (auto city = part<TextField>("cityName")) {
        city->setType(TextField::Type::Input);
        city->setMaxChars(15);
        city->setRestrict("a-zA-Z ");
        city->addEventListener(EventType::Change, [weak](Event&) {
            if (auto m = weak.lock()) m->cityNameChanged();
        });
        if (Config::CLEAR_INPUT_TEXT)
            city->addEventListener(EventType::MouseDown, [weak](Event&) {
                // The field is looked up through the menu. If its own handler held it by a shared
                // pointer, the field would never be freed.
                auto m = weak.lock();
                if (auto f = m ? m->part<TextField>("cityName") : nullptr) f->setText("");
            });
    }
}

void StatsMenu::cityNameChanged() {
    auto city = part<TextField>("cityName");
    if (!city || !Context::fort) return;
    std::string text = city->text();
    std::string trimmed = text;
    // If the text is all spaces the search gives npos and everything is erased; the next search
    // then also gives npos, and adding 1 wraps it to 0, which is a valid position in the empty
    // string.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    // The trimmed copy serves this test only: a blank field leaves the old name in the fort, while
    // spaces around a real name are kept.
    if (trimmed.empty() || text == Context::fort->cityName) return;
    std::string name = platform::toLower(text);
    bool start = true;
    for (char& c : name) {
        // Capitalises the first letter of each word, so "new YORK" becomes "New York". Several
        // spaces in a row keep start set until the next letter.
        if (start && c != ' ') c = platform::toUpper(c);
        start = c == ' ';
    }
    city->setText(name);
    Context::fort->cityName = name;
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

void StatsMenu::showPanel(const std::string& key) {
    panel = key;
    show();
}

void StatsMenu::togglePanel(const std::string& key) {
    // Asking for the panel already shown closes the menu; asking for another switches to it
    // without closing.
    if (showing() && panel == key)
        hide();
    else
        showPanel(key);
}

void StatsMenu::show() {
    // The field always starts from the fort's name, so a blank left by an unfinished edit does not
    // stay.
    if (auto city = part<TextField>("cityName"); city && Context::fort)
        city->setText(Context::fort->cityName);
    // Taken out for every panel and put back only for the two that have an action.
    if (actionButton_) actionButton_->removeFromParent();
    // The current panel's tab is marked on every showing, the first one
    // (the statistics button's) included.
    for (auto& [k, b] : tabs_)
        if (b) b->setSelected(k == panel);
    if (actionButton_ && gfx_ && (panel == PANEL_QUENLOS || panel == PANEL_EQUIPMENT)) {
        // Clamped because the number of children may have changed since build noted the depth, and
        // an index past the end is not valid.
        gfx_->addChildAt(actionButton_, std::clamp(actionIndex_, 0, gfx_->numChildren()));
        actionButton_->setText(panel == PANEL_QUENLOS ? "VIEW SURVIVORS" : "EQUIP EQUIPMENT");
    }
    Utils::toggleChildVisibility(part<Container>("panelIcons"), panel);
    auto [warning, body] = panelParts(panel);
    std::string text =
        (warning.empty() ? "" : TextManager::redText("<b>" + warning + "</b>\n\n")) + typeset(body);
    if (auto stats = part<TextField>("stats")) {
        // A long panel (many missions) shrinks until it fits its box.
        auto format = stats->defaultTextFormat();
        // Remembered once, before any shrinking. Taken from the field each time, the size would
        // start from the last reduced one, and the text would never grow back.
        if (baseSize_ <= 0) baseSize_ = format.size;
        format.size = baseSize_;
        stats->setDefaultTextFormat(format);
        stats->setHtmlText(text);
        // The height is measured again after each step of one. The loop also ends at
        // MIN_TEXT_SIZE, even if the text is still too tall.
        while (stats->textHeight() > stats->boxHeight() - 2 * TextField::GUTTER &&
               format.size > MIN_TEXT_SIZE) {
            format.size -= 1;
            stats->setDefaultTextFormat(format);
        }
    }
    // Shown last, when the tabs, the action button and the text already match the panel.
    Menu::show();
}

void StatsMenu::hyperlinkClicked() {
    if (panel == PANEL_QUENLOS || panel == PANEL_EQUIPMENT) {
        // Survivors and equipment both lead to the same menu, which opens before this one hides.
        // Other panels do not show the button, so reaching the end is logged as an error.
        if (Context::gui && Context::gui->quenlosMenu) Context::gui->quenlosMenu->show();
        hide();
        return;
    }
    Utils::logError("Unknown hyperlink clicked in panel", panel);
}

}  // namespace haldrune
