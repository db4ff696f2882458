#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "testkit/harness.h"

namespace testkit {

// Text commands over a Harness, one per line. Used by the haldrune-driver
// tool, by tests and by recorded replays. Later layers register their own
// commands (a new game, ending a day, the game state as JSON).
class Driver {
public:
    using Args = std::vector<std::string>;
    // A command writes its answer to `out` and returns false on failure
    // (after writing why).
    using Command = std::function<bool(const Args& args, const std::string& rest, std::ostream& out)>;

    explicit Driver(Harness& harness);
    ~Driver();

    void registerCommand(const std::string& name, const std::string& usage, Command fn);
    // Runs one line. Blank lines and lines starting with '#' do nothing.
    bool runLine(const std::string& line, std::ostream& out);
    // Runs lines until the input ends or a command fails. Returns true when
    // every command succeeded.
    bool runScript(std::istream& in, std::ostream& out);
    std::string help() const;

    Harness& harness() { return harness_; }
    // Errors reported by guarded calls since the driver started.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Entry {
        std::string usage;
        Command fn;
    };
    Harness& harness_;
    std::map<std::string, Entry> commands_;
    std::vector<std::string> errors_;
};

}  // namespace testkit
