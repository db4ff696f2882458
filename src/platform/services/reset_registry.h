#pragma once

// One list of the resets that put static state back to its first state, so
// that no game or test leaks into the next one.
//
// The rule: a class whose statics hold game or test state registers its
// reset once, in its own .cpp next to those statics:
//
//     namespace {
//     const platform::ResetRegistrar registered("Fort", &Fort::reset);
//     }
//
// Nobody keeps a list of resets by hand: Context::reset and the test kit run
// the registry. A registration in the .cpp that holds the statics is linked
// whenever they can change; for statics in a header, the test kit links the
// game whole. Left out on purpose: counters that must stay unique for the
// whole process (listener and voice ids, the display revision), state that
// lives and ends with an object (the runtime's frame listeners and queue),
// and caches that only mirror what never changes in a run (fonts, text
// layouts).

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ResetScope {
    // What one game leaves behind: reset by Context::reset and the test kit
    // between games and tests.
    Game,
    // Also what a test sets up around the game (device figures, test hooks,
    // the art library): reset by the test kit only, with the Game resets.
    Test,
};

// Where a reset runs: lower values first; resets of one value run by name.
struct ResetOrder {
    // What owns the screens and the game in progress, dropped before the
    // statics their objects may still use.
    static constexpr int Roots = 0;
    // The game's statics (the default).
    static constexpr int Game = 100;
    // Platform services that the game's resets still call (sound, lifecycle).
    static constexpr int Services = 200;
    // The seeded generator and the stores.
    static constexpr int Last = 300;
    // What a test kit sets up afresh once everything else is reset.
    static constexpr int Setup = 400;
};

class ResetRegistry {
public:
    // Adds a reset under a name unique in the program. Throws
    // std::logic_error on a name already added.
    static void add(std::string name, std::function<void()> reset, int order = ResetOrder::Game,
                    ResetScope scope = ResetScope::Game);
    // Runs every reset of the scope (Test includes Game) in order. A call
    // from inside a reset does nothing.
    static void resetAll(ResetScope scope = ResetScope::Game);
    // The names resetAll(scope) runs, in the order it runs them.
    static std::vector<std::string> names(ResetScope scope = ResetScope::Test);
};

// Adds a reset when the program starts; see the rule above.
struct ResetRegistrar {
    ResetRegistrar(std::string name, std::function<void()> reset, int order = ResetOrder::Game,
                   ResetScope scope = ResetScope::Game) {
        ResetRegistry::add(std::move(name), std::move(reset), order, scope);
    }
};

}  // namespace platform
