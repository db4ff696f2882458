/*
 * Keeps the resets in running order from the moment they are added, so that running and listing
 * them are plain walks from front to back. The scope is applied during the walk, which lets one
 * list serve both scopes.
 */
#include "platform/services/reset_registry.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
    int order;
    ResetScope scope;
};

// Sorted by order, then name: registration happens at static initialisation,
// whose order between files the linker decides.
std::vector<Entry>& entries() {
    static std::vector<Entry> v;
    return v;
}

bool inScope(const Entry& e, ResetScope scope) {
    return scope == ResetScope::Test || e.scope == ResetScope::Game;
}

}  // namespace

void ResetRegistry::add(std::string name, std::function<void()> reset, int order, ResetScope scope) {
    auto& v = entries();
    if (std::any_of(v.begin(), v.end(), [&](const Entry& e) { return e.name == name; }))
        throw std::logic_error("a reset named " + name + " is already registered");
    // Finds the first entry that sorts after the new one: order 100 "Fort" goes behind 100 "Army"
    // and before 200 "Sound".
    auto at = std::upper_bound(v.begin(), v.end(), std::pair{order, std::string_view(name)},
                               [](const auto& key, const Entry& e) {
                                   return key < std::pair{e.order, std::string_view(e.name)};
                               });
    v.insert(at, Entry{std::move(name), std::move(reset), order, scope});
}

void ResetRegistry::resetAll(ResetScope scope) {
    static bool running = false;
    if (running) return;
    // Clears the flag even when a reset throws; otherwise every later call would return at once.
    struct Running {
        Running() { running = true; }
        ~Running() { running = false; }
    } guard;
    // A reset must not add entries, as inserting would invalidate this loop's iterators.
    for (auto& e : entries())
        if (inScope(e, scope)) e.reset();
}

std::vector<std::string> ResetRegistry::names(ResetScope scope) {
    std::vector<std::string> out;
    for (auto& e : entries())
        if (inScope(e, scope)) out.push_back(e.name);
    return out;
}

}  // namespace platform
