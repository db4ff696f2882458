/*
 * Runs text commands against a game harness, one command per line. The constructor fills a table
 * of named commands, then lets the game, panel, results and fit modules add theirs. runScript
 * feeds lines to runLine, which splits off the name, looks it up and passes on the remainder both
 * as words and as raw text. A command writes its answer or an error to the given stream and
 * returns whether it worked; the first false ends a script unless the line began with try.
 */
#include "testkit/driver.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "haldrune/Config.h"
#include "platform/art/art_library.h"
#include "platform/display/dispatch.h"
#include "testkit/fit_commands.h"
#include "testkit/game_commands.h"
#include "testkit/panel_commands.h"
#include "testkit/results_commands.h"

namespace testkit {

using namespace platform;

namespace {
// Accepts s only when all of it is a number: for 12px, stol stops after 2 of 4 characters, so the
// result is false although v is already 12. When stol throws, on an empty string or a value out of
// range, v keeps its old value.
bool toInt(const std::string& s, long& v) {
    try {
        size_t used = 0;
        v = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool toDouble(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Only the exact word sample maps to the asset directory; anything else is used as a path
// unchanged.
std::string artPath(const std::string& arg) {
    if (arg == "sample") return std::string(HALDRUNE_ASSET_DIR) + "/art/sample.svg";
    return arg;
}
}  // namespace

Driver::Driver(Harness& h) : harness_(h) {
    // The hook holds this, so the destructor has to take it down. Reported errors gather in
    // errors_ and do not by themselves make a command fail.
    setErrorHook(
        [this](const std::string& ctx, const std::string& what) { errors_.push_back(ctx + ": " + what); });

    registerCommand("help", "help", [this](const Args&, const std::string&, std::ostream& out) {
        out << help();
        return true;
    });
    registerCommand("echo", "echo TEXT", [](const Args&, const std::string& rest, std::ostream& out) {
        out << rest << "\n";
        return true;
    });
    registerCommand("size", "size WIDTH HEIGHT",
                    [this](const Args& a, const std::string&, std::ostream& out) {
                        long w = 0, h = 0;
                        // The count is tested first, so a[0] and a[1] are read only when they
                        // exist.
                        if (a.size() != 2 || !toInt(a[0], w) || !toInt(a[1], h) || w <= 0 || h <= 0) {
                            out << "error: size takes a width and a height in pixels\n";
                            return false;
                        }
                        harness_.setScreenSize(static_cast<int>(w), static_cast<int>(h));
                        return true;
                    });
    registerCommand("step", "step [FRAMES]", [this](const Args& a, const std::string&, std::ostream& out) {
        // Without an argument one frame is stepped; step 0 is accepted too.
        long n = 1;
        if (!a.empty() && (!toInt(a[0], n) || n < 0)) {
            out << "error: step takes a number of frames\n";
            return false;
        }
        harness_.step(static_cast<int>(n));
        return true;
    });
    registerCommand("advance", "advance MILLISECONDS",
                    [this](const Args& a, const std::string&, std::ostream& out) {
                        long ms = 0;
                        if (a.size() != 1 || !toInt(a[0], ms) || ms < 0) {
                            out << "error: advance takes milliseconds\n";
                            return false;
                        }
                        harness_.advance(ms);
                        return true;
                    });
    registerCommand("load-art", "load-art FILE|sample",
                    [](const Args& a, const std::string&, std::ostream& out) {
                        if (a.size() != 1) {
                            out << "error: load-art takes one file\n";
                            return false;
                        }
                        try {
                            ArtLibrary::instance().loadFile(artPath(a[0]));
                        } catch (const std::exception& e) {
                            out << "error: " << e.what() << "\n";
                            return false;
                        }
                        return true;
                    });
    registerCommand("show", "show CLASS [NAME]",
                    [this](const Args& a, const std::string&, std::ostream& out) {
                        if (a.empty() || a.size() > 2) {
                            out << "error: show takes an art class and an optional name\n";
                            return false;
                        }
                        auto o = ArtLibrary::instance().create(a[0]);
                        if (!o) {
                            out << "error: no art class " << a[0] << "\n";
                            return false;
                        }
                        // The name falls back to the class: show Foo adds an object named Foo,
                        // show Foo bar one named bar.
                        o->setName(a.size() == 2 ? a[1] : a[0]);
                        harness_.stage().addChild(o);
                        return true;
                    });
    registerCommand("click", "click PATH", [this](const Args& a, const std::string&, std::ostream& out) {
        if (a.size() != 1) {
            out << "error: click takes a path\n";
            return false;
        }
        // Looked up before clicking so that a wrong path fails, while a click that reaches no
        // target still succeeds and reports nothing.
        if (!harness_.find(a[0])) {
            out << "error: nothing at " << a[0] << "\n";
            return false;
        }
        auto target = harness_.click(a[0]);
        out << "clicked " << a[0] << " -> " << (target ? Harness::pathOf(*target) : std::string("nothing"))
            << "\n";
        return true;
    });
    registerCommand("click-at", "click-at X Y", [this](const Args& a, const std::string&, std::ostream& out) {
        double x = 0, y = 0;
        if (a.size() != 2 || !toDouble(a[0], x) || !toDouble(a[1], y)) {
            out << "error: click-at takes stage coordinates\n";
            return false;
        }
        auto target = harness_.clickAt({x, y});
        out << "clicked " << x << "," << y << " -> " << (target ? Harness::pathOf(*target) : "nothing")
            << "\n";
        return true;
    });
    registerCommand("type", "type TEXT", [this](const Args&, const std::string& rest, std::ostream&) {
        // Takes the raw remainder, not the words, so runs of spaces inside the text survive; those
        // at the end were already cut by runLine.
        harness_.type(rest);
        return true;
    });
    registerCommand("key", "key NAME", [this](const Args& a, const std::string&, std::ostream& out) {
        if (a.size() != 1 || !harness_.key(a[0])) {
            out << "error: unknown key\n";
            return false;
        }
        return true;
    });
    registerCommand("tree", "tree [PATH]", [this](const Args& a, const std::string&, std::ostream& out) {
        std::string t = harness_.tree(a.empty() ? "" : a[0]);
        if (t.empty()) {
            out << "error: nothing at " << a[0] << "\n";
            return false;
        }
        out << t;
        return true;
    });
    registerCommand("text", "text PATH", [this](const Args& a, const std::string&, std::ostream& out) {
        auto t = a.size() == 1 ? harness_.text(a[0]) : std::nullopt;
        if (!t) {
            out << "error: no text field at " << (a.empty() ? "" : a[0]) << "\n";
            return false;
        }
        out << *t << "\n";
        return true;
    });
    registerCommand("expect-text", "expect-text PATH TEXT",
                    [this](const Args& a, const std::string& rest, std::ostream& out) {
                        if (a.empty()) {
                            out << "error: expect-text takes a path and a text\n";
                            return false;
                        }
                        // The text is what follows the path and one space: when the remainder is
                        // "a.b Two words", the path has 3 characters and the text starts at index
                        // 4. With nothing after the path the expected text is empty, and substr is
                        // not asked to start past the end.
                        std::string want = rest.size() > a[0].size() ? rest.substr(a[0].size() + 1) : "";
                        auto t = harness_.text(a[0]);
                        if (!t || *t != want) {
                            out << "error: " << a[0] << " holds \"" << (t ? *t : "(no text field)")
                                << "\", expected \"" << want << "\"\n";
                            return false;
                        }
                        return true;
                    });
    registerCommand("snapshot", "snapshot FILE.png",
                    [this](const Args& a, const std::string&, std::ostream& out) {
                        if (a.size() != 1 || !harness_.snapshot(a[0])) {
                            out << "error: could not write the snapshot\n";
                            return false;
                        }
                        out << "wrote " << a[0] << "\n";
                        return true;
                    });
    registerCommand("start", "start", [this](const Args&, const std::string&, std::ostream&) {
        harness_.startGame();
        return true;
    });
    registerCommand("log", "log", [](const Args&, const std::string&, std::ostream& out) {
        out << haldrune::Config::debugTextString;
        return true;
    });
    registerCommand("errors", "errors", [this](const Args&, const std::string&, std::ostream& out) {
        // Prints what has gathered since the Driver was built and keeps the list, so a second call
        // repeats it. The command succeeds even when there are errors to print.
        for (auto& e : errors_)
            out << e << "\n";
        return true;
    });
    // These run last and registerCommand overwrites, so a module that reuses a name from above
    // replaces that command.
    registerGameCommands(*this);
    registerPanelCommands(*this);
    registerResultsCommands(*this);
    registerFitCommands(*this);
}

Driver::~Driver() {
    // Left in place, the hook would push the next reported error into the errors_ of a destroyed
    // Driver.
    setErrorHook(nullptr);
}

void Driver::registerCommand(const std::string& name, const std::string& usage, Command fn) {
    commands_[name] = {usage, std::move(fn)};
}

bool Driver::runLine(const std::string& raw, std::ostream& out) {
    std::string line = raw;
    // Cutting the carriage return lets scripts with Windows line ends run; without it the last
    // word would carry the extra character.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Blank lines and # lines count as success, so they do not stop a script.
    if (start == std::string::npos || line[start] == '#') return true;
    line = line.substr(start);
    size_t sp = line.find(' ');
    std::string name = line.substr(0, sp);
    // Only the one space after the name is dropped: "echo  hi", with two spaces, leaves " hi" as
    // the remainder, while args holds just "hi".
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    Args args;
    std::istringstream words(rest);
    for (std::string w; words >> w;)
        args.push_back(w);
    // "try COMMAND" reports a failure and goes on.
    if (name == "try") {
        if (rest.empty()) {
            out << "error: try takes a command\n";
            return false;
        }
        // The inner command goes through this same function, so its own error is printed first and
        // try can be nested. As try is matched before the table lookup, a command registered under
        // that name would not be reached.
        if (!runLine(rest, out)) out << "(failed; going on)\n";
        return true;
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        out << "error: unknown command " << name << " (try help)\n";
        return false;
    }
    return it->second.fn(args, rest, out);
}

bool Driver::runScript(std::istream& in, std::ostream& out) {
    // Lines after the first failure are not read; an input with no lines succeeds.
    for (std::string line; std::getline(in, line);)
        if (!runLine(line, out)) return false;
    return true;
}

std::string Driver::help() const {
    std::string s;
    for (auto& [name, e] : commands_)
        s += "  " + e.usage + "\n";
    // try is not in commands_, so its line is added by hand.
    return s + "  try COMMAND   (runs COMMAND and goes on when it fails)\n";
}

}  // namespace testkit
