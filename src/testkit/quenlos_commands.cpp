/*
 * Plays and reads the survivor and equipment screens for the test driver. registerQuenlosCommands
 * binds command names to lambdas. The screen commands call haveGui first, because the JSON helpers
 * dereference the menus of Context::gui without testing them again, and then print one line of
 * JSON taken largely from what the rows last drew. The drag and wheel commands work on the stage
 * instead: centreOf turns an object path into a point, and pointer input is sent there through the
 * driver's harness. A handler that refuses writes an error line and returns false.
 */
#include "testkit/quenlos_commands.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/quenlos/EquipmentListItem.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/json.h"

namespace testkit {

using namespace haldrune;

namespace {

// The whole string has to be a number: "4px" fails because parsing ends before the text does, and
// "inf" or "nan" parse but fail the finite test. A leading space or plus sign is refused too.
// Since v can already be overwritten on failure (4 for "4px"), callers must not use it after
// false.
bool toNumber(const std::string& s, double& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// Both menus are tested together because survivorsJson and equipmentJson dereference them
// unchecked. A new command that reads either menu has to pass through here first.
bool haveGui(std::ostream& out) {
    if (Context::gui && Context::gui->quenlosMenu && Context::gui->equipmentMenu) return true;
    out << "error: the game is not running\n";
    return false;
}

// Gives the JSON word null when the bar, its slider or its content is absent, so a caller may pass
// a null pointer instead of testing for a list itself.
std::string scrollJson(const std::shared_ptr<Scrollbar>& bar) {
    if (!bar || !bar->slider() || !bar->objectToScroll()) return "null";
    return "{\"slider\": " + jsonNumber(bar->slider()->y()) +
           ", \"content\": " + jsonNumber(bar->objectToScroll()->y()) +
           ", \"dragging\": " + jsonBool(bar->draggingNotClicking()) + "}";
}

std::string survivorsJson() {
    auto& gui = *Context::gui;
    auto list = gui.quenlosMenu->quenlosList;
    std::vector<std::string> rows;
    // Without a list the rows stay empty, so the output keeps its shape: "rows" is an empty array
    // and "scroll" is null.
    if (list)
        for (auto& q : list->quenlos)
            rows.push_back(survivorRowJson(*q));
    return "{\"showing\": " + jsonBool(gui.quenlosMenu->showing()) + ", \"card\": " + survivorCardJson() +
           ", \"rows\": " + jsonRawList(rows) +
           ", \"scroll\": " + scrollJson(list ? list->scrollbar : nullptr) + "}";
}

std::string equipmentJson() {
    auto& menu = *Context::gui->equipmentMenu;
    std::vector<std::string> rows;
    for (auto& row : menu.rows()) {
        // Name, equipped mark and badges come from the drawn record, while y and enabled are asked
        // of the row itself, so a row not redrawn since a change still shows its old text here.
        const auto& d = row->drawn();
        rows.push_back("{\"name\": " + jsonText(d.name) + ", \"y\": " + jsonNumber(row->y()) +
                       ", \"equipped\": " + jsonBool(d.equipped) +
                       ", \"enabled\": " + jsonBool(row->enabled()) + ", \"badges\": " + jsonRawList([&] {
                           // Built in a lambda that is called on the spot, so the badge array can
                           // be finished in the middle of the string expression.
                           std::vector<std::string> b;
                           for (auto& [job, text] : d.badges)
                               b.push_back("{\"job\": " + jsonText(job) + ", \"bonus\": " + jsonText(text) +
                                           "}");
                           return b;
                       }()) +
                       "}");
    }
    // Holds ready JSON, either a bare id or the word null, and so is joined in below without
    // quoting.
    std::string equipping = menu.equippingQuenlo ? std::to_string(menu.equippingQuenlo->quenloId) : "null";
    return "{\"showing\": " + jsonBool(menu.showing()) + ", \"equipping\": " + equipping +
           ", \"rows\": " + jsonRawList(rows) + ", \"scroll\": " + scrollJson(menu.scrollbar) + "}";
}

// The stage point at the centre of the object at the path.
bool centreOf(Harness& h, const std::string& path, platform::Point& p, std::ostream& out) {
    // On failure p is left as it was and the error names the path, so callers just return false.
    auto o = h.find(path);
    if (!o) {
        out << "error: nothing at " << path << "\n";
        return false;
    }
    // Bounds are taken with no target object, which gives stage coordinates, the space the pointer
    // calls expect. A box at x 100 with width 40 gives a centre x of 120.
    auto b = o->getBounds(nullptr);
    p = {b.x + b.width / 2, b.y + b.height / 2};
    return true;
}

}  // namespace

std::string survivorRowJson(const Quenlo& q) {
    // The row is used without a null test, so the survivor passed in must already have a list
    // item.
    auto& row = q.listItem;
    const auto& d = row->drawn();
    std::vector<std::string> badges;
    // Badges keep the order in which the row drew them. The level goes out as a number, unlike the
    // bonus in equipmentJson, which is text.
    for (auto& [job, level] : d.badges)
        badges.push_back("{\"job\": " + jsonText(job) + ", \"level\": " + std::to_string(level) + "}");
    return "{\"id\": " + std::to_string(q.quenloId) + ", \"name\": " + jsonText(d.name) +
           ", \"y\": " + jsonNumber(row->y()) + ", \"dead\": " + jsonBool(d.dead) +
           ", \"busy\": " + jsonBool(d.busy) + ", \"grey\": " + jsonBool(d.grey) +
           ", \"selected\": " + jsonBool(row->selectedShown()) + ", \"badges\": " + jsonRawList(badges) + "}";
}

std::string survivorCardJson() {
    auto& card = *Context::gui->quenloEditorMenu;
    // A card that is hidden prints null even if it still holds a survivor, so old contents are not
    // reported as visible.
    if (!card.quenlo || !card.showing()) return "null";
    // A missing text field prints null and a blank one prints "", which lets a test tell the two
    // apart.
    auto text = [&](const std::string& name) {
        auto f = card.gfx() ? card.gfx()->child<platform::TextField>(name) : nullptr;
        return f ? jsonText(f->text()) : std::string("null");
    };
    std::string skills;
    // Each key serves twice: as the JSON name and, behind "skill", as the name of the text field.
    // "Leading" reads the field skillLeading. The comma is added only once skills has content.
    for (const char* key : {"Leading", "Soldiering", "Scavenging", "Building", "Science"})
        skills +=
            std::string(skills.empty() ? "" : ", ") + "\"" + key + "\": " + text(std::string("skill") + key);
    // The button may be absent. Both uses below test it, giving a null caption and false for
    // equipEnabled.
    auto& equip = card.equipButton();
    return "{\"id\": " + std::to_string(card.quenlo->quenloId) + ", \"name\": " + text("quenloName") +
           ", \"skills\": {" + skills +
           "}, \"equip\": " + (equip && equip->text() ? jsonText(*equip->text()) : std::string("null")) +
           ", \"equipEnabled\": " + jsonBool(equip && equip->enabled()) + "}";
}

void registerQuenlosCommands(Driver& driver) {
    driver.registerCommand("survivors-screen", "survivors-screen [open|close]",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!haveGui(out)) return false;
                               // With no argument the command opens the screen.
                               std::string what = a.empty() ? "open" : a[0];
                               if (what != "open" && what != "close") {
                                   out << "error: survivors-screen takes open or close\n";
                                   return false;
                               }
                               auto& menu = *Context::gui->quenlosMenu;
                               // Only opening needs a fort, so "close" still works when no game is
                               // in progress.
                               if (what == "open" && !Context::fort) {
                                   out << "error: no game in progress\n";
                                   return false;
                               }
                               if (what == "open")
                                   menu.show();
                               else
                                   menu.hide();
                               return true;
                           });
    driver.registerCommand("survivors", "survivors",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!haveGui(out)) return false;
                               out << survivorsJson() << "\n";
                               return true;
                           });
    driver.registerCommand("equipment-list", "equipment-list",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!haveGui(out)) return false;
                               out << equipmentJson() << "\n";
                               return true;
                           });
    driver.registerCommand("drag", "drag PATH DX DY [STEPS]",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               double dx = 0, dy = 0, steps = 4;
                               // The size test comes first so that a[1] and a[2] are not read past
                               // the end. Steps below 1 are refused because the count divides the
                               // distance below.
                               if (a.size() < 3 || !toNumber(a[1], dx) || !toNumber(a[2], dy) ||
                                   (a.size() > 3 && (!toNumber(a[3], steps) || steps < 1))) {
                                   out << "error: drag takes a path, a distance in stage pixels and an "
                                          "optional number of steps\n";
                                   return false;
                               }
                               platform::Point start;
                               // The start point is measured once, before the press. The path of
                               // the pointer therefore stays fixed even if the object moves along
                               // with it.
                               if (!centreOf(driver.harness(), a[0], start, out)) return false;
                               auto& stage = driver.harness().stage();
                               stage.pointerDown(start);
                               // A fraction is cut off: 2.5 steps make 2 moves.
                               int n = static_cast<int>(steps);
                               // Each point is computed from the start and not from the last
                               // point, so rounding does not add up. With DX 100 and 4 steps the
                               // moves land 25, 50, 75 and 100 pixels from the start.
                               for (int i = 1; i <= n; ++i)
                                   stage.pointerMove({start.x + dx * i / n, start.y + dy * i / n});
                               // Released at the full distance, the same place as the last move,
                               // so letting go adds no further travel.
                               stage.pointerUp({start.x + dx, start.y + dy});
                               return true;
                           });
    driver.registerCommand("wheel", "wheel PATH DELTA",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               double delta = 0;
                               if (a.size() != 2 || !toNumber(a[1], delta)) {
                                   out << "error: wheel takes a path and a number of steps\n";
                                   return false;
                               }
                               platform::Point at;
                               if (!centreOf(driver.harness(), a[0], at, out)) return false;
                               // The count is cut toward zero: -1.7 turns the wheel by -1, and 0.5
                               // sends a delta of 0.
                               driver.harness().stage().wheel(at, static_cast<int>(delta));
                               return true;
                           });
}

}  // namespace testkit
