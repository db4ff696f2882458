#include "testkit/results_commands.h"

#include <ostream>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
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
    auto f = root ? root->child<TextField>(path) : nullptr;
    return f ? f->text() : "";
}

// The first text field of an art class inside a button's shown look.
std::string textInClass(const VanticButtonPtr& b, const std::string& cls) {
    for (auto& part : Utils::buttonClasses(b->originalButton, cls))
        for (auto& f : Utils::findTextFields(part))
            return f->text();
    return "";
}

std::string cardJson(const PolaroidPtr& card) {
    if (!card || !card->onStage()) return "null";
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
    out << "{\"page\": " << screen->currentResultId() + 1 << ", \"of\": " << ResultsMenu::results().size()
        << ", \"type\": " << jsonText(r ? r->type : "")
        << ", \"paper\": " << jsonText(paper ? paper->currentLabel() : "")
        << ", \"date\": " << jsonText(fieldText(gfx, "date"));
    auto title = gfx->child<TextField>("results.title");
    out << ", \"title\": " << jsonText(title && title->visible() ? title->text() : "");
    auto details = gfx->child<TextField>("results.resultDetails");
    out << ", \"text\": " << jsonText(details && details->visible() ? details->htmlText() : "");
    std::vector<std::string> icons;
    if (auto holder = gfx->child<Container>("results.icons"))
        for (auto& c : holder->children())
            if (auto b = std::dynamic_pointer_cast<VanticButton>(c))
                icons.push_back(textInClass(b, "GfxResultsIconCount"));
    out << ", \"icons\": " << jsonList(icons);
    out << ", \"cards\": [" << cardJson(screen->polaroidTop) << ", " << cardJson(screen->polaroidBottom)
        << "]";
    std::vector<std::string> buttons;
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
    auto figure = [](const VanticButtonPtr& b) {
        if (!b) return std::string("null");
        if (!b->visible()) return std::string("null");
        return jsonText(b->text().value_or(""));
    };
    out << "{\"quenlos\": " << figure(bar->buttonQuenlos) << ", \"food\": " << figure(bar->buttonFood)
        << ", \"morale\": " << figure(bar->buttonMorale) << ", \"danger\": " << figure(bar->buttonDanger)
        << ", \"squares\": " << figure(bar->buttonSquares) << ", \"endDay\": " << figure(bar->nextDayButton)
        << ", \"flags\": {\"city\": " << jsonBool(TopControls::cityDanger())
        << ", \"quenlo\": " << jsonBool(TopControls::quenloDanger())
        << ", \"food\": " << jsonBool(TopControls::foodDanger())
        << ", \"morale\": " << jsonBool(TopControls::moraleDanger()) << "}}\n";
    return true;
}

}  // namespace

void registerResultsCommands(Driver& driver) {
    driver.registerCommand("page", "page", [](const Driver::Args&, const std::string&, std::ostream& out) {
        return pageJson(out);
    });
    driver.registerCommand(
        "topbar", "topbar",
        [](const Driver::Args&, const std::string&, std::ostream& out) { return topBarJson(out); });
}

}  // namespace testkit
