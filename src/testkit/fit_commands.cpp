/*
 * Looks for text that does not fit its field, in two places: the display tree as it stands, and
 * the fields seen by a draw observer since the last check. Both go through problemOf, which
 * describes the trouble in words. fit-check merges the two lists, prints them and adds to running
 * counters, and fit-report turns those counters into success or failure at the end. A fit-allow
 * has to come before the fit-check it is meant for, since the list is consulted while checking.
 */
#include "testkit/fit_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/display/container.h"
#include "platform/display/text_field.h"
#include "platform/render/text_layout.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace testkit {

using platform::Container;
using platform::DisplayObject;
using platform::TextField;

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Returns nullopt when there is nothing to report. Empty and all-whitespace text counts as
// fitting, whatever the size of the box.
std::optional<FitProblem> problemOf(const TextField& field) {
    if (field.text().find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    auto fit = platform::TextLayout::fit(field);
    if (fit.fits()) return std::nullopt;
    {
        std::string why;
        // Joins the reasons with commas: a text 120 wide in 100, shrunk to 0.8, gives "text 120.0
        // wide in 100.0, at 80.0% size".
        auto add = [&why](const std::string& s) { why += (why.empty() ? "" : ", ") + s; };
        if (!fit.fitsWidth) add("text " + number(fit.textWidth) + " wide in " + number(fit.innerWidth));
        if (!fit.fitsHeight)
            add(std::to_string(fit.numLines) + " lines " + number(fit.textHeight) + " high in " +
                number(fit.innerHeight));
        if (fit.brokenWord) add("a word broken across lines");
        if (fit.scale < 1) add("at " + number(fit.scale * 100) + "% size");
        return FitProblem{Harness::pathOf(field), field.text(), why};
    }
}

// Depth first. A hidden or fully transparent object ends the descent, so its children are not
// looked at even if they are visible themselves.
void walk(const DisplayObject& o, std::vector<FitProblem>& out) {
    if (!o.visible() || o.alpha() <= 0) return;
    if (auto* field = dynamic_cast<const TextField*>(&o)) {
        if (auto p = problemOf(*field)) out.push_back(*p);
        return;
    }
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (auto& child : c->children())
            walk(*child, out);
}

// One instance is shared by the three command handlers and watched by the draw observer.
struct FitState {
    std::vector<std::string> allowed;  // path fragments
    // Fields drawn since the last check, also into cached pictures that
    // replaced them on the screen.
    std::vector<FitProblem> drawn;
    // Adds up over the checks, so a text that fails in two checks counts twice. Allowed texts are
    // left out.
    int problems = 0;
    int checks = 0;
};

// A plain substring match: the fragment may stand anywhere in the path.
bool isAllowed(const FitState& s, const std::string& path) {
    for (auto& a : s.allowed)
        if (path.find(a) != std::string::npos) return true;
    return false;
}

// Keeps a problem on one line of output. Text over 60 bytes is cut to 57 plus three dots, which
// makes 60 again.
std::string oneLine(std::string s) {
    for (auto& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace

// Starts with root itself, so a hidden root gives an empty list. What lies above root is not
// consulted.
std::vector<FitProblem> findFitProblems(const DisplayObject& root) {
    std::vector<FitProblem> out;
    walk(root, out);
    return out;
}

void registerFitCommands(Driver& driver) {
    auto state = std::make_shared<FitState>();
    // The handlers own the state and the observer holds it weakly. Once the driver and its
    // commands are gone, lock() returns null and a later draw records nothing.
    std::weak_ptr<FitState> weak = state;
    platform::TextLayout::setDrawObserver([weak](const TextField& field) {
        auto s = weak.lock();
        if (!s) return;
        if (auto p = problemOf(field)) s->drawn.push_back(*p);
    });
    driver.registerCommand("fit-allow", "fit-allow PATH-PART",
                           [state](const Driver::Args& args, const std::string&, std::ostream& out) {
                               if (args.size() != 1) {
                                   out << "error: fit-allow takes one part of a path\n";
                                   return false;
                               }
                               state->allowed.push_back(args[0]);
                               return true;
                           });
    driver.registerCommand("fit-check", "fit-check [SCREEN]",
                           [state, &driver](const Driver::Args&, const std::string& rest, std::ostream& out) {
                               ++state->checks;
                               auto problems = findFitProblems(driver.harness().stage());
                               // A drawn field already listed with the same path and text is
                               // skipped. Because problems grows during the loop, a field drawn
                               // several times is also reported once.
                               for (auto& d : state->drawn) {
                                   bool seen = false;
                                   for (auto& p : problems)
                                       seen |= p.path == d.path && p.text == d.text;
                                   if (!seen) problems.push_back(d);
                               }
                               // The next check starts from the draws made after this one.
                               state->drawn.clear();
                               for (auto& p : problems) {
                                   bool allowed = isAllowed(*state, p.path);
                                   if (!allowed) ++state->problems;
                                   out << (allowed ? "allowed: " : "does not fit: ") << rest
                                       << (rest.empty() ? "" : ": ") << p.path << " \"" << oneLine(p.text)
                                       << "\" (" << p.why << ")\n";
                               }
                               // Succeeds even with problems, since runScript stops at a failed
                               // command and later screens would go unchecked. fit-report gives
                               // the failing result.
                               return true;
                           });
    driver.registerCommand(
        "fit-report", "fit-report", [state](const Driver::Args&, const std::string&, std::ostream& out) {
            out << state->checks << " screens checked, " << state->problems << " texts do not fit\n";
            if (state->problems == 0) return true;
            out << "error: texts do not fit their boxes\n";
            return false;
        });
}

}  // namespace testkit
