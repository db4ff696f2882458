/*
 * Reads the day's results pages and the top bar as JSON, and lets a script queue a report of its
 * own. pageJson and topBarJson look at the display objects under Context::gui and refuse when
 * their part is not showing. addReport turns KEY=VALUE words into a Result and hands it to
 * ResultsMenu, whose shared list the pages are counted from. A script would therefore queue with
 * "report", open with "show-results" and then read with "page". Failures are written to the output
 * and returned as false.
 */
#include "testkit/results_commands.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/json.h"

namespace testkit {

using namespace haldrune;
using platform::Container;
using platform::TextField;

namespace {

std::string fieldText(const std::shared_ptr<Container>& root, const char* path) {
    // A null root and a missing field both give an empty string, so callers can print the result
    // without testing it.
    auto f = root ? root->child<TextField>(path) : nullptr;
    return f ? f->text() : "";
}

// The first text field of an art class inside a button's shown look.
std::string textInClass(const VanticButtonPtr& b, const std::string& cls) {
    // Parts without text fields are passed over; the first field found ends both loops. The button
    // itself must not be null.
    for (auto& part : Utils::buttonClasses(b->originalButton, cls))
        for (auto& f : Utils::findTextFields(part))
            return f->text();
    return "";
}

std::string cardJson(const PolaroidPtr& card) {
    // A card that exists but is off the stage counts as absent, so contents left on it are not
    // reported.
    if (!card || !card->onStage()) return "null";
    // The survivor is tested first and wins if the card holds both; a card with neither is called
    // a picture.
    std::string shows = card->quenlo ? "survivor" : card->equipment ? "item" : "picture";
    return "{\"shows\": " + jsonText(shows) + ", \"name\": " + jsonText(card->nameLine()) +
           ", \"mark\": " + std::to_string(card->bloodMark()) + "}";
}

bool pageJson(std::ostream& out) {
    auto screen = Context::gui ? Context::gui->resultsMenu : nullptr;
    if (!screen || !screen->showing()) {
        out << "error: the results pages are not showing\n";
        return false;
    }
    auto gfx = screen->gfx();
    auto paper = gfx->child<platform::Clip>("paperContainer");
    auto r = screen->shownResult();
    // The result id counts from 0 and is printed from 1: id 0 among three results gives page 1 of
    // 3.
    out << "{\"page\": " << screen->currentResultId() + 1 << ", \"of\": " << ResultsMenu::results().size()
        << ", \"type\": " << jsonText(r ? r->type : "")
        << ", \"paper\": " << jsonText(paper ? paper->currentLabel() : "")
        << ", \"date\": " << jsonText(fieldText(gfx, "date"));
    auto title = gfx->child<TextField>("results.title");
    // A hidden title is printed as an empty string, since the field may hold text that the player
    // cannot see. The details text below is treated the same way.
    out << ", \"title\": " << jsonText(title && title->visible() ? title->text() : "");
    auto details = gfx->child<TextField>("results.resultDetails");
    // The HTML form is printed here, so formatting tags inside the text are part of the output.
    out << ", \"text\": " << jsonText(details && details->visible() ? details->htmlText() : "");
    std::vector<std::string> icons;
    // Only children that are buttons count as icons; anything else in the holder is left out by
    // the cast. What is listed is the text of each icon's count, empty if it has none.
    if (auto holder = gfx->child<Container>("results.icons"))
        for (auto& c : holder->children())
            if (auto b = std::dynamic_pointer_cast<VanticButton>(c))
                icons.push_back(textInClass(b, "GfxResultsIconCount"));
    out << ", \"icons\": " << jsonList(icons);
    out << ", \"cards\": [" << cardJson(screen->polaroidTop) << ", " << cardJson(screen->polaroidBottom)
        << "]";
    std::vector<std::string> buttons;
    // Lists the buttons that can be found by path, in this fixed order. It tests presence only,
    // not whether a button is visible or enabled.
    for (const char* path : {"buttonContainer.prevPage", "buttonContainer.nextPage",
                             "buttonContainer.doneButton", "results.option1Button", "results.option2Button"})
        if (auto b = gfx->byPath(path)) buttons.push_back(b->name());
    out << ", \"buttons\": " << jsonList(buttons) << "}\n";
    return true;
}

bool topBarJson(std::ostream& out) {
    auto bar = Context::gui ? Context::gui->topControls : nullptr;
    if (!bar || !bar->gfx() || !bar->gfx()->onStage()) {
        out << "error: the top bar is not showing\n";
        return false;
    }
    // A missing or hidden button gives null, while a visible one without a caption gives "". The
    // two tests must stay in this order, as the second dereferences the button.
    auto figure = [](const VanticButtonPtr& b) {
        if (!b) return std::string("null");
        if (!b->visible()) return std::string("null");
        return jsonText(b->text().value_or(""));
    };
    // The figures are the captions on the buttons, but the flags are asked of TopControls
    // directly, so a test can check the one against the other.
    out << "{\"quenlos\": " << figure(bar->buttonQuenlos) << ", \"food\": " << figure(bar->buttonFood)
        << ", \"morale\": " << figure(bar->buttonMorale) << ", \"danger\": " << figure(bar->buttonDanger)
        << ", \"squares\": " << figure(bar->buttonSquares) << ", \"endDay\": " << figure(bar->nextDayButton)
        << ", \"flags\": {\"city\": " << jsonBool(TopControls::cityDanger())
        << ", \"quenlo\": " << jsonBool(TopControls::quenloDanger())
        << ", \"food\": " << jsonBool(TopControls::foodDanger())
        << ", \"morale\": " << jsonBool(TopControls::moraleDanger()) << "}}\n";
    return true;
}

// Words KEY=VALUE, a value quoted when it holds spaces.
std::map<std::string, std::string> keyValues(const std::string& text, std::string& error) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // Splits at the first equals sign, so a value may contain more of them.
        auto eq = word.find('=');
        if (eq == std::string::npos) {
            error = "expected KEY=VALUE at " + word;
            return {};
        }
        std::string value = word.substr(eq + 1);
        if (!value.empty() && value.front() == '"') {
            value.erase(0, 1);
            // A quoted value is rebuilt from words until one ends in a quote: title="A bad day"
            // arrives as three words and is joined with single spaces, so wider gaps shrink to
            // one. The empty test protects back() when the opening quote stands alone.
            while (value.empty() || value.back() != '"') {
                std::string more;
                if (!(in >> more)) {
                    error = "unclosed quote in " + word.substr(0, eq);
                    return {};
                }
                value += " " + more;
            }
            value.pop_back();
        }
        // A key given twice keeps its last value.
        out[word.substr(0, eq)] = value;
    }
    return out;
}

std::vector<std::string> commaList(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    // Empty entries are skipped, so "3,,5" gives 3 and 5 and an empty value gives no entries.
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Queues a report made up by the caller, as a day's producer would.
bool addReport(const std::string& rest, std::ostream& out) {
    if (!Context::fort || !Context::quenloManager) {
        out << "error: no game in progress\n";
        return false;
    }
    std::string error;
    auto kv = keyValues(rest, error);
    // keyValues returns an empty map on error, which alone would look like a report with no words;
    // the error string tells the two apart.
    if (!error.empty()) {
        out << "error: " << error << "\n";
        return false;
    }
    // A title or text that was not given is passed as nullopt, which stays distinct from one given
    // as an empty string.
    auto r = std::make_shared<Result>(
        kv.count("type") ? kv["type"] : Result::TYPE_EVENT,
        kv.count("title") ? std::optional<std::string>(kv["title"]) : std::nullopt, nullptr,
        kv.count("text") ? std::optional<std::string>(kv["text"]) : std::nullopt);
    auto survivor = [&](const std::string& id) -> QuenloPtr {
        // Only the living are searched, even for "killed". Ids are compared as text, so "07" does
        // not match survivor 7.
        for (auto& q : Context::quenloManager->livingQuenlos)
            if (std::to_string(q->quenloId) == id) return q;
        error = "no living survivor " + id;
        return nullptr;
    };
    auto item = [&](const std::string& id) -> EquipmentPtr {
        // Makes a new item of the matching type for each id, also for "lost"; nothing is looked up
        // in or taken from the fort's own equipment.
        for (auto& t : EquipType::TYPES)
            if (t->identifier == id) return Equipment::make(t, false);
        error = "no item " + id;
        return nullptr;
    };
    // The map is sorted by key, so keys are handled in alphabetical order and not as typed. With
    // several bad keys, the first in that order is reported.
    for (auto& [key, value] : kv) {
        if (key == "type" || key == "title" || key == "text") continue;
        // At most one of the two pointers is set, and it selects the list to fill. If both are
        // null, the key must be a stat name or it is unknown.
        std::vector<QuenloPtr>* people = key == "killed"    ? &r->killedQuenlos
                                         : key == "injured" ? &r->injuredQuenlos
                                         : key == "found"   ? &r->foundQuenlos
                                                            : nullptr;
        std::vector<EquipmentPtr>* items = key == "lost"   ? &r->lostEquipment
                                           : key == "item" ? &r->foundEquipment
                                                           : nullptr;
        if (people) {
            // An unknown id sets error but does not end the loop, so the message names the last
            // bad id of the list.
            for (auto& id : commaList(value))
                if (auto q = survivor(id)) people->push_back(q);
        } else if (items) {
            for (auto& id : commaList(value))
                if (auto e = item(id)) items->push_back(e);
        } else if (std::find(Result::STATS.begin(), Result::STATS.end(), key) != Result::STATS.end()) {
            // atoi gives 0 for text that is not a number, so "food=abc" is not refused if food is
            // a stat.
            r->addStatChange(key, std::atoi(value.c_str()));
        } else {
            error = "unknown key " + key;
        }
        // Tested after each key and before the report is queued, so one bad key means nothing is
        // queued.
        if (!error.empty()) {
            out << "error: " << error << "\n";
            return false;
        }
    }
    // The list is measured before and after because a report can be dropped; only growth counts as
    // queued. A dropped report still returns true, so scripts must read the answer to notice it.
    size_t before = ResultsMenu::results().size();
    ResultsMenu::addResult(r);
    out << (ResultsMenu::results().size() > before ? "queued " : "dropped (no text) ") << r->toString()
        << "\n";
    return true;
}

}  // namespace

void registerResultsCommands(Driver& driver) {
    driver.registerCommand("page", "page", [](const Driver::Args&, const std::string&, std::ostream& out) {
        return pageJson(out);
    });
    // Takes the raw rest of the line and not the split arguments, because keyValues does its own
    // quoting.
    driver.registerCommand(
        "report",
        "report [type=TYPE] [title=T] [text=T] [killed=ID,..] [injured=ID,..] [found=ID,..] "
        "[item=ITEM,..] [lost=ITEM,..] [STAT=N..]",
        [](const Driver::Args&, const std::string& rest, std::ostream& out) { return addReport(rest, out); });
    driver.registerCommand("show-results", "show-results",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               ResultsMenu::showResults();
                               // Opening can come to nothing, so success is judged by whether the
                               // pages are showing afterwards.
                               if (ResultsMenu::pagesShowing()) return true;
                               out << "error: the pages did not open\n";
                               return false;
                           });
    driver.registerCommand(
        "topbar", "topbar",
        [](const Driver::Args&, const std::string&, std::ostream& out) { return topBarJson(out); });
}

}  // namespace testkit
