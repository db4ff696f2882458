/*
 * Keeps listeners in one shared table keyed by a growing id and runs those registered for an
 * event. Firing first collects the matching ids, then looks each up again just before its call, so
 * listeners may add or remove entries meanwhile. The table has no lock, so callers must not use it
 * from several threads at once.
 */
#include "platform/services/lifecycle.h"

#include <map>
#include <vector>

#include "platform/display/dispatch.h"
#include "platform/services/reset_registry.h"

namespace platform {

namespace {

struct Listener {
    LifecycleEvent event;
    std::function<void()> fn;
};

struct State {
    Lifecycle::ListenerId nextId = 1;
    std::map<Lifecycle::ListenerId, Listener> listeners;  // ids grow, so this is registration order
};

State& state() {
    static State st;
    return st;
}

const char* contextOf(LifecycleEvent e) {
    switch (e) {
        case LifecycleEvent::Activate:
            return "activate listener";
        case LifecycleEvent::Deactivate:
            return "deactivate listener";
        case LifecycleEvent::Exiting:
            return "exiting listener";
        case LifecycleEvent::Closing:
            return "closing listener";
        case LifecycleEvent::MenuKey:
            return "menu key listener";
    }
    return "lifecycle listener";
}

}  // namespace

void Lifecycle::reset() {
    // Ids start again at 1, so an id kept from before a reset may name a newer listener.
    state() = State{};
}

namespace {
const ResetRegistrar registered("Lifecycle", &Lifecycle::reset, ResetOrder::Services);
}  // namespace

Lifecycle::ListenerId Lifecycle::addListener(LifecycleEvent event, std::function<void()> fn) {
    ListenerId id = state().nextId++;
    state().listeners.emplace(id, Listener{event, std::move(fn)});
    return id;
}

bool Lifecycle::removeListener(ListenerId id) {
    return state().listeners.erase(id) > 0;
}

void Lifecycle::fire(LifecycleEvent event) {
    // Ids, not iterators, since erasing an entry invalidates iterators to it. If 1, 2 and 3 are
    // due and 1 removes 2, the lookup misses 2 and goes on to 3.
    std::vector<ListenerId> due;
    for (const auto& [id, l] : state().listeners)
        if (l.event == event) due.push_back(id);
    for (ListenerId id : due) {
        auto it = state().listeners.find(id);
        if (it == state().listeners.end()) continue;
        // A copy: the listener may remove itself while it runs.
        std::function<void()> fn = it->second.fn;
        if (fn) guarded(contextOf(event), fn);
    }
}

}  // namespace platform
