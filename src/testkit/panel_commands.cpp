/*
 * Plays the square panel, mission planning, the tutorial and the results pages by clicks, and
 * prints what they show as JSON. A clicking command finds a display object, checks with a hit test
 * that it would take the press, clicks its middle and lets time pass before the screen is read
 * again. Windows can cover one another, so tapping a square first clears what lies above the map,
 * and playing a mission builds on that tap. The clicking helpers write their own error and return
 * false, so callers can simply pass the failure on. Game state is read from the global Context;
 * nothing is kept here between commands.
 */
#include "testkit/panel_commands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/json.h"
#include "testkit/mission_commands.h"
#include "testkit/quenlos_commands.h"

namespace testkit {

using namespace haldrune;
using platform::DisplayObjectPtr;
using platform::Point;

namespace {

// Where a square can be tapped: clear of the screen's edges and the top bar.
constexpr double VIEW_LEFT = 60, VIEW_RIGHT = 964, VIEW_TOP = 110, VIEW_BOTTOM = 560;
// Long enough for any button's or square's click lock to end.
constexpr int LOCK_MS = 500;

// The accessors below dereference Context::gui unchecked, so commands that use them call this
// first. On false the error is already written.
bool onScreen(std::ostream& out) {
    if (Context::fort && Context::map && Context::gui) return true;
    out << "error: no game is on the screen\n";
    return false;
}

// The whole text must be one number: "12" gives 12, while "12x", an empty text and a value too
// large for int fail. A minus sign is accepted, so callers check the range. On "12x" v has already
// become 12, so it must not be used after a false.
bool toWhole(const std::string& s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

SquareMenu& panel() {
    return *Context::gui->squareMenu;
}
MissionMenu& planning() {
    return *Context::gui->missionMenu;
}
TutorialMenu& tutorial() {
    return *Context::gui->tutorialMenu;
}

// Walks up the parents, because a hit may land on a label or picture within the object. The object
// itself counts as inside; a null target does not.
bool inside(const DisplayObjectPtr& target, const platform::DisplayObject& o) {
    for (auto t = target; t; t = t->parentObject())
        if (t.get() == &o) return true;
    return false;
}

// Clicks the middle of the object as the player would; false, after writing
// why, when something else takes the click.
bool clickOn(Driver& d, const DisplayObjectPtr& o, const std::string& what, std::ostream& out) {
    // Null is accepted, so callers can pass the result of a part lookup straight in.
    if (!o || !o->onStage() || !o->visible()) {
        out << "error: " << what << " is not on the screen\n";
        return false;
    }
    // The bounds are used as stage coordinates: an object at 100,200 sized 80 by 30 is clicked at
    // 140,215.
    auto b = o->getBounds(nullptr);
    Point p{b.x + b.width / 2, b.y + b.height / 2};
    // Tested before the click, so that a refused click changes nothing in whatever lies on top.
    auto hit = d.harness().stage().hitTarget(p);
    if (!inside(hit, *o)) {
        out << "error: " << what << " is covered by " << (hit ? Harness::pathOf(*hit) : "nothing") << "\n";
        return false;
    }
    // The wait comes after the click, so the next click finds the lock ended and the caller reads
    // a screen that has had half a second to change.
    d.harness().clickAt(p);
    d.harness().advance(LOCK_MS);
    return true;
}

// OKAY or NEXT until the tutorial window is gone. A notice above it (a tower
// action's instruction) keeps it: then it stays, as it would for a player.
void closeTutorial(Driver& d, std::ostream& out) {
    // The bound of 50 keeps a window that won't close from looping forever. Nothing is returned,
    // so a caller that needs the way clear must test for itself, as clickOn does.
    for (int i = 0; i < 50 && tutorial().showing(); ++i) {
        auto close = tutorial().part("closeButton");
        if (!close) return;
        auto b = close->getBounds(nullptr);
        // clickOn makes the same test, but it would write an error, and a covered window is an
        // accepted outcome here.
        if (!inside(d.harness().stage().hitTarget({b.x + b.width / 2, b.y + b.height / 2}), *close)) return;
        if (!clickOn(d, close, "the tutorial's close button", out)) return;
    }
}

// Pages through the day's results pages to their DONE. A question's page
// hides the paging: it is left for end-day's answer, as the mission
// commands leave it, and the pages are put away unanswered.
void closeResults(Driver& d, std::ostream& out) {
    auto& pages = *Context::gui->resultsMenu;
    // One button is pressed per pass, the next page before DONE, so no page is skipped if both are
    // there. A refused click writes its error and the loop tries again, up to 200 times.
    for (int i = 0; i < 200 && pages.showing(); ++i) {
        auto next = pages.part("buttonContainer.nextPage");
        auto done = pages.part("buttonContainer.doneButton");
        if (next && next->onStage())
            clickOn(d, next, "the next page button", out);
        else if (done && done->onStage())
            clickOn(d, done, "the results' DONE", out);
        else
            pages.hide();
    }
}

// The night's attack scene fading in after END DAY. Its art draws from the
// game's random numbers as it shows (the background, the defenders' line),
// which the mission commands never let happen: the fade is put away with
// the scene unseen, as the mission commands leave it, so that a game played
// by clicks keeps their digests.
void putAwayAttack() {
    auto& fade = *Context::gui->fadeoutMenu;
    // The fade is left to run when an ending is showing or when the attack scene is already up.
    if (fade.showing() && !EndMenu::showingEnd && !Context::gui->zombieAttackMenu->showing()) fade.hide();
}

// A panel that is already closed counts as success, so this can be called without looking first.
bool closePanel(Driver& d, std::ostream& out) {
    if (!panel().showing()) return true;
    return clickOn(d, panel().part("cancelButton"), "the panel's close button", out);
}

// A point where a press lands on the map itself, or none.
std::optional<Point> mapPoint(Driver& d) {
    // The middle is tried first, then points towards the edges, so a window over the centre can
    // still leave a place to start a drag. The hit must belong to the map, or the drag would move
    // something else.
    for (Point p : {Point{512, 335}, Point{150, 330}, Point{874, 330}, Point{512, 520}, Point{512, 160},
                    Point{150, 520}, Point{874, 520}}) {
        auto hit = d.harness().stage().hitTarget(p);
        if (hit && Context::map && inside(hit, *Context::map)) return p;
    }
    return std::nullopt;
}

// Drags the map until the square's anchor lies in the free part of the screen.
void bringIntoView(Driver& d, const MapSquare& sq) {
    auto& stage = d.harness().stage();
    // One drag covers at most 400 across and 200 down, so a far square needs several. Giving up
    // after six, or for want of a free map point, is silent: tapSquare's hit test afterwards
    // reports a square that is still covered.
    for (int tries = 0; tries < 6; ++tries) {
        Point p = sq.globalCoords();
        if (p.x > VIEW_LEFT && p.x < VIEW_RIGHT && p.y > VIEW_TOP && p.y < VIEW_BOTTOM) return;
        auto start = mapPoint(d);
        if (!start) return;
        Point from = *start;
        // Aims the square at 512,335. If the map follows the pointer, a square at x 1500 needs a
        // shift of -988, cut to -400, and lands at 1100; the second drag brings it to 700, which
        // is in view.
        Point to{from.x + std::clamp(512 - p.x, -400.0, 400.0),
                 from.y + std::clamp(335 - p.y, -200.0, 200.0)};
        stage.pointerMove(from);
        stage.pointerDown(from);
        d.harness().step();
        // Far enough first that a short shift is a drag, not a tap.
        stage.pointerMove({from.x, from.y + (from.y > 300 ? -60 : 60)});
        d.harness().step();
        // Measured from the press point and not from the detour above, so the last step ends
        // exactly on `to` and the 60 pixels don't add to the shift.
        for (int i = 1; i <= 4; ++i) {
            stage.pointerMove({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
            d.harness().step();
        }
        d.harness().step(4);  // held still: no glide
        stage.pointerUp(to);
        d.harness().step();
    }
}

// The order matters: a fade or window left up could take the clicks meant for the one below. The
// tutorial is closed twice to catch a message that comes up while the results are paged away. The
// panel goes last, before the map is dragged.
bool tapSquare(Driver& d, const MapSquarePtr& sq, std::ostream& out) {
    putAwayAttack();
    closeTutorial(d, out);
    closeResults(d, out);
    closeTutorial(d, out);
    if (!closePanel(d, out)) return false;
    bringIntoView(d, *sq);
    // Read after the drags, since they move the square on the screen.
    Point p = sq->globalCoords();
    // A hit anywhere in the map passes, not just on this square; playMission therefore checks
    // which square the panel opened on.
    auto hit = d.harness().stage().hitTarget(p);
    if (!hit || !Context::map || !inside(hit, *Context::map)) {
        out << "error: the square " << cellText(*sq) << " is covered by "
            << (hit ? Harness::pathOf(*hit) : "nothing") << "\n";
        return false;
    }
    d.harness().clickAt(p);
    d.harness().advance(LOCK_MS);
    return true;
}

// An object's own flag is not enough: one hidden parent hides it too. Null gives false, so a
// missing part reads as not shown.
bool textShows(const DisplayObjectPtr& o) {
    for (auto t = o; t; t = t->parentObject())
        if (!t->visible()) return false;
    return o != nullptr;
}

// A missing graphic or field reads as empty text, so the JSON keeps its key.
std::string fieldText(const std::shared_ptr<platform::Container>& gfx, const std::string& path) {
    auto f = gfx ? gfx->child<platform::TextField>(path) : nullptr;
    return f ? f->text() : "";
}

// Turns a picture gauge into text: the name of the first visible child is the value, and empty
// means that none is visible.
std::string shownChild(const std::shared_ptr<platform::Container>& holder) {
    if (!holder) return "";
    for (auto& c : holder->children())
        if (c->visible()) return c->name();
    return "";
}

// Prints one JSON object whether or not the panel is open; "showing" tells which. Some keys appear
// only while their part of the panel does, so a reader must allow for missing ones.
void printPanel(std::ostream& out) {
    auto& p = panel();
    auto gfx = p.gfx();
    out << "{\"showing\": " << jsonBool(p.showing())
        << ", \"title\": " << jsonText(fieldText(gfx, "squareName"));
    // The survivors gauge decides for all three: when it is hidden, food and threat are left out
    // as well.
    if (auto gauge = p.part<platform::Container>("quenlosHolder"); gauge && textShows(gauge))
        out << ", \"survivors\": " << jsonText(shownChild(gauge))
            << ", \"food\": " << jsonText(shownChild(p.part<platform::Container>("foodHolder")))
            << ", \"threat\": " << jsonText(shownChild(p.part<platform::Container>("threatHolder")));
    out << ", \"reclaimed\": " << jsonBool(textShows(p.part("fortified")))
        << ", \"notScouted\": " << jsonBool(textShows(p.part("notScouted")));
    if (auto details = p.part("missionDetails"); details && details->onStage())
        out << ", \"mission\": " << jsonText(fieldText(gfx, "missionDetails.missionName"))
            << ", \"crew\": " << jsonText(fieldText(gfx, "missionDetails.numQuenlos"))
            << ", \"days\": " << jsonText(fieldText(gfx, "missionDetails.daysRemaining"));
    std::vector<std::string> buttons;
    // Button i belongs to mission i, a pairing buttonFor relies on too. The printed number starts
    // at 1, to match what panel-press takes.
    for (size_t i = 0; i < p.currentButtons().size(); ++i) {
        auto& m = *p.missions()[i];
        auto inner = Utils::buttonClasses(p.currentButtons()[i]->originalButton, "GfxMenuButtonTooltip");
        std::string tip =
            inner.empty() ? "" : fieldText(platform::as<platform::Container>(inner.front()), "tooltip");
        // Greyness is read from the drawn colour, so it reports what a player sees. A button
        // without the inner tooltip graphic counts as not greyed.
        bool greyed = !inner.empty() && inner.front()->colorTransform() == Utils::GREY_TRANSFORM;
        buttons.push_back("{\"button\": " + std::to_string(i + 1) + ", \"kind\": " + jsonText(m.classname()) +
                          ", \"greyed\": " + jsonBool(greyed) + ", \"tooltip\": " + jsonText(tip) + "}");
    }
    out << ", \"buttons\": " << jsonRawList(buttons) << "}\n";
}

void printPlanning(std::ostream& out) {
    auto& mm = planning();
    auto gfx = mm.gfx();
    out << "{\"showing\": " << jsonBool(mm.showing())
        << ", \"title\": " << jsonText(fieldText(gfx, "missionTitle"))
        << ", \"hint\": " << jsonText(fieldText(gfx, "tipDetails"));
    std::vector<std::string> slots;
    // Slot parts are numbered from 1. Hidden ones are skipped, so the place in the output is not
    // the slot number: with slot 1 hidden, the first pair is slot 2.
    for (int s = 1; s <= MissionMenu::NUM_SLOTS; ++s) {
        auto holder = mm.part<platform::Container>("infoSymbols" + std::to_string(s));
        if (!holder || !holder->visible()) continue;
        slots.push_back("[" + jsonText(shownChild(holder)) + ", " +
                        jsonText(fieldText(gfx, "infoValue" + std::to_string(s))) + "]");
    }
    out << ", \"slots\": " << jsonRawList(slots);
    std::vector<std::string> rows;
    if (auto& list = mm.quenlosList()) {
        for (auto& q : list->quenlos) {
            // The row as drawn, and whether a tap on it changes the crew.
            std::string row = survivorRowJson(*q);
            // Drops the row's closing brace so that one more key fits: {...} becomes {...,
            // "enabled": true}. This needs survivorRowJson to end in the brace, with nothing after
            // it.
            row.pop_back();
            rows.push_back(row + ", \"enabled\": " + jsonBool(q->listItem && q->listItem->enabled()) + "}");
        }
    }
    out << ", \"survivors\": " << jsonRawList(rows) << ", \"card\": " << survivorCardJson();
    // The qualified call reads SimpleButton's own enabled(), whatever a derived button class may
    // override; playMission asks the same way before pressing START.
    if (auto start = mm.startButton())
        out << ", \"start\": " << jsonText(start->text().value_or(""))
            << ", \"startEnabled\": " << jsonBool(start->SimpleButton::enabled());
    auto cancel = mm.part("cancelMissionButton");
    out << ", \"cancel\": " << jsonBool(cancel && cancel->onStage()) << "}\n";
}

// Turns the wheel over the survivor list until the survivor's row takes a
// press at its middle; none when the survivor is not listed.
DisplayObjectPtr survivorRow(Driver& d, int id) {
    auto& list = planning().quenlosList();
    if (!list) return nullptr;
    auto at = std::find_if(list->quenlos.begin(), list->quenlos.end(),
                           [id](const QuenloPtr& q) { return q->quenloId == id; });
    if (at == list->quenlos.end() || !(*at)->listItem) return nullptr;
    DisplayObjectPtr row = (*at)->listItem;
    // Without a scrollbar there is nothing to turn, so the row is returned where it is and clickOn
    // decides whether it can be pressed.
    auto bar = list->scrollbar ? list->scrollbar->track() : nullptr;
    auto& stage = d.harness().stage();
    for (int i = 0; i < 100 && bar; ++i) {
        auto b = row->getBounds(nullptr);
        Point middle{b.x + b.width / 2, b.y + b.height / 2};
        if (inside(stage.hitTarget(middle), *row)) break;
        auto window = bar->getBounds(nullptr);
        double before = list->quenlosContainer ? list->quenlosContainer->y() : 0;
        // The track's height stands in for the list's visible window. With a track from 200 to 500
        // its middle is 350, so a row at 420 turns the wheel by -3 and one at 150 by 3.
        stage.wheel(middle, middle.y > window.y + window.height / 2 ? -3 : 3);
        // An unmoved list has reached its end, and more turns would not help. The row is still
        // returned, and clickOn then writes what covers it.
        if (!list->quenlosContainer || list->quenlosContainer->y() == before) break;
    }
    return row;
}

// One tap on the row, which serves both ways: playMission uses it to take a survivor off the crew
// and to put one on.
bool pickSurvivor(Driver& d, int id, std::ostream& out) {
    if (!planning().showing()) {
        out << "error: mission planning is not showing\n";
        return false;
    }
    auto row = survivorRow(d, id);
    if (!row) {
        out << "error: survivor " << id << " is not in the list\n";
        return false;
    }
    return clickOn(d, row, "the row of survivor " + std::to_string(id), out);
}

// True means that START took the click, not that the mission started.
bool pressStart(Driver& d, std::ostream& out) {
    if (!planning().showing()) {
        out << "error: mission planning is not showing\n";
        return false;
    }
    return clickOn(d, planning().startButton(), "START", out);
}

// The button of the panel showing a mission of the kind, or none.
VanticButtonPtr buttonFor(const std::string& kind) {
    // Relies on missions and buttons sharing an index. With two missions of the same kind, the
    // first one's button is returned.
    auto& p = panel();
    for (size_t i = 0; i < p.missions().size(); ++i)
        if (p.missions()[i]->classname() == kind) return p.currentButtons()[i];
    return nullptr;
}

bool closePlanning(Driver& d, std::ostream& out) {
    if (!planning().showing()) return true;
    return clickOn(d, planning().part("cancelButton"), "planning's close button", out);
}

// `mission` played on the screens: the same checks before the panel opens,
// then the tap, the mission's button, the crew picked row by row and START.
// A refusal closes what it opened, so the game is as the command leaves it.
bool playMission(Driver& d, const Driver::Args& a, std::ostream& out) {
    MapSquarePtr sq;
    std::string kind;
    std::vector<QuenloPtr> crew;
    // Nothing has been clicked yet, so a refusal here or in tapSquare returns without fail() and
    // its closing of windows.
    if (!checkPlanBeforePanel(a, sq, kind, crew, out)) return false;
    if (!tapSquare(d, sq, out)) return false;
    // Closes from the top down: tutorial, planning, then the panel. After a failed click the
    // helper's own error comes first and this one second, saying which stage was reached.
    auto fail = [&](const std::string& why) {
        out << "error: " << why << "\n";
        closeTutorial(d, out);
        closePlanning(d, out);
        closePanel(d, out);
        return false;
    };
    // The tap tests only for the map, so a neighbouring square may have taken it.
    if (panel().square() != sq) return fail("the panel did not open on " + cellText(*sq));
    auto button = buttonFor(kind);
    if (!button) return fail("the square " + a[0] + " does not show " + kind + " now");
    closeTutorial(d, out);
    if (!clickOn(d, button, "the button of " + kind, out)) return fail("the panel's button took no click");
    // The click landed but planning stayed shut, which is taken to mean a greyed button. The
    // reason comes from the mission and may be empty.
    if (!planning().showing()) {
        auto& missions = panel().missions();
        auto m = std::find_if(missions.begin(), missions.end(),
                              [&](const MissionPtr& c) { return c->classname() == kind; });
        std::string why = m != missions.end() ? (*m)->executeDeniedReason.value_or("") : "";
        return fail(kind + " is greyed: " + why);
    }
    // Held here because planning has normally closed by the time started() is read below.
    auto mission = planning().mission();
    closeTutorial(d, out);
    if (!crewFits(*mission, crew, out)) return fail("the crew does not fit");
    // Off with the survivors planning picked, on with the crew in order.
    auto preselected = planning().quenlosList()->selectedQuenlos;
    // Walks a copy, since each tap may change selectedQuenlos. Survivors wanted in the crew are
    // taken off as well, so that the picking order is the caller's: with 3 and 5 preselected and a
    // crew of 5, 3, the taps are 3, 5, 5, 3.
    for (auto& q : preselected)
        if (!pickSurvivor(d, q->quenloId, out)) return fail("couldn't take survivor off the crew");
    for (auto& q : crew)
        if (!pickSurvivor(d, q->quenloId, out)) return fail("couldn't pick survivor");
    // A second pass is needed when a message held the first START back; the bound of three ends
    // the loop if planning never closes. START is checked on each pass, before the press.
    for (int i = 0; i < 3 && planning().showing(); ++i) {
        if (!planning().startButton()->SimpleButton::enabled())
            return fail(kind + " can't start: " + mission->classname());
        if (!pressStart(d, out)) return fail("START took no click");
        closeTutorial(d, out);  // the mission-danger message holds the first START back
    }
    // Planning being gone does not prove a start, so the mission itself is asked.
    if (!mission->started()) return fail(kind + " did not start");
    out << "started " << mission->classname() << " on " << cellText(*sq) << " by clicks\n";
    return true;
}

}  // namespace

// Handlers return false on failure, with the error already written. They keep the pointer below
// and run after this function has returned, so the driver must stay at its address while they are
// registered.
void registerPanelCommands(Driver& driver) {
    Driver* d = &driver;
    driver.registerCommand("tap", "tap SQUARE",
                           [d](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!onScreen(out)) return false;
                               if (a.size() != 1) {
                                   out << "error: tap takes a square\n";
                                   return false;
                               }
                               auto sq = findTappableSquare(a[0], out);
                               if (!sq || !tapSquare(*d, sq, out)) return false;
                               printPanel(out);
                               return true;
                           });
    driver.registerCommand("panel", "panel", [](const Driver::Args&, const std::string&, std::ostream& out) {
        if (!onScreen(out)) return false;
        printPanel(out);
        return true;
    });
    driver.registerCommand(
        "panel-press", "panel-press N|details|close",
        [d](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!onScreen(out)) return false;
            if (a.size() != 1) {
                out << "error: panel-press takes a button number, details or close\n";
                return false;
            }
            // Stays null for an unknown word, a number out of range or a missing part, so one
            // error covers all three: with two buttons, both 0 and 3 are refused.
            DisplayObjectPtr target;
            int n = 0;
            if (a[0] == "details")
                target = panel().part("missionDetails.detailsButton");
            else if (a[0] == "close")
                target = panel().part("cancelButton");
            else if (toWhole(a[0], n) && n >= 1 && n <= static_cast<int>(panel().currentButtons().size()))
                target = panel().currentButtons()[static_cast<size_t>(n - 1)];
            if (!target) {
                out << "error: the panel shows no button " << a[0] << "\n";
                return false;
            }
            if (!clickOn(*d, target, "the panel's button " + a[0], out)) return false;
            // A mission's button may have opened planning, so the screen now in front is the one
            // printed.
            if (planning().showing())
                printPlanning(out);
            else
                printPanel(out);
            return true;
        });
    driver.registerCommand("planning", "planning",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!onScreen(out)) return false;
                               printPlanning(out);
                               return true;
                           });
    driver.registerCommand("plan-pick", "plan-pick ID...",
                           [d](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!onScreen(out)) return false;
                               // Rows are tapped as the ids are read, and a later failure doesn't
                               // undo them: "plan-pick 4 x" taps survivor 4 and then fails.
                               // Without ids it just prints planning.
                               for (auto& id : a) {
                                   int n = 0;
                                   if (!toWhole(id, n)) {
                                       out << "error: no survivor with id " << id << "\n";
                                       return false;
                                   }
                                   if (!pickSurvivor(*d, n, out)) return false;
                               }
                               printPlanning(out);
                               return true;
                           });
    driver.registerCommand(
        "plan-press", "plan-press start|cancel|close",
        [d](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!onScreen(out)) return false;
            if (a.size() != 1 || (a[0] != "start" && a[0] != "cancel" && a[0] != "close")) {
                out << "error: plan-press takes start, cancel or close\n";
                return false;
            }
            // The names are easy to mix up: cancelButton closes the window, and `cancel` presses
            // cancelMissionButton.
            auto target = a[0] == "start"    ? planning().part("startButton")
                          : a[0] == "cancel" ? planning().part("cancelMissionButton")
                                             : planning().part("cancelButton");
            if (!clickOn(*d, target, "planning's " + a[0] + " button", out)) return false;
            printPlanning(out);
            return true;
        });
    driver.registerCommand(
        "tutorial", "tutorial [next|back|off]",
        [d](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!onScreen(out)) return false;
            auto& t = tutorial();
            if (a.size() == 1) {
                const char* name = a[0] == "next"   ? "closeButton"
                                   : a[0] == "back" ? "backButton"
                                   : a[0] == "off"  ? "disableTutorialButton"
                                                    : nullptr;
                // A null name stops the test before clickOn runs, and the comma expression then
                // writes the usage error. A refused click has written its own, so it just returns
                // false.
                if (!name || !clickOn(*d, t.part(name), "the tutorial's " + a[0] + " button", out))
                    return !name ? (out << "error: tutorial takes next, back or off\n", false) : false;
            }
            // Read after any click, so the new state is printed. With no current message the title
            // is a bare null, not an empty text.
            auto* m = t.currentMessage();
            auto close = t.part<VanticButton>("closeButton");
            out << "{\"showing\": " << jsonBool(t.showing())
                << ", \"title\": " << (m ? jsonText(m->title) : "null")
                << ", \"text\": " << jsonText(t.shownText())
                << ", \"button\": " << jsonText(close ? close->text().value_or("") : "")
                << ", \"back\": " << jsonBool(textShows(t.part("backButton")))
                << ", \"queued\": " << t.messageQueue().size() << "}\n";
            return true;
        });
    driver.registerCommand("where", "where PATH|SQUARE",
                           [d](const Driver::Args& a, const std::string&, std::ostream& out) {
                               // There is no onScreen check, because a path can be looked up
                               // without a game. The argument is tried as a path first and as a
                               // square second, so a path wins if both match.
                               if (a.size() != 1) {
                                   out << "error: where takes a path or a square\n";
                                   return false;
                               }
                               Point p;
                               if (auto o = d->harness().find(a[0])) {
                                   auto b = o->getBounds(nullptr);
                                   p = {b.x + b.width / 2, b.y + b.height / 2};
                               } else if (std::ostringstream none; Context::map) {
                                   // The lookup's own message goes to a stream that is thrown
                                   // away, leaving one error in this command's words.
                                   auto sq = findTappableSquare(a[0], none);
                                   if (!sq) {
                                       out << "error: nothing at " << a[0] << "\n";
                                       return false;
                                   }
                                   p = sq->globalCoords();
                               } else {
                                   out << "error: nothing at " << a[0] << "\n";
                                   return false;
                               }
                               // Fractions are cut off: a middle of 140.5,215 prints as "140 215".
                               out << static_cast<int>(p.x) << " " << static_cast<int>(p.y) << "\n";
                               return true;
                           });
    driver.registerCommand("play-mission", "play-mission SQUARE KIND ID...",
                           [d](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!onScreen(out)) return false;
                               return playMission(*d, a, out);
                           });
}

}  // namespace testkit
