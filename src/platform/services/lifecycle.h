#pragma once

// The application's lifecycle notifications. The shell fires them from its
// window and system events; the game listens. Each listener runs guarded, in
// the order it was added; one that throws is reported and the rest still run.
//
// Every fire runs the listeners, repeats included: the same exit can arrive
// from several sources (window closed, quit, terminate), and the game's exit
// handling keeps its own once-only guard, which logs the repeats.

#include <cstdint>
#include <functional>

namespace platform {

enum class LifecycleEvent { Activate, Deactivate, Exiting, Closing, MenuKey };

class Lifecycle {
public:
    using ListenerId = uint64_t;

    // Removes every listener.
    static void reset();

    static ListenerId addListener(LifecycleEvent event, std::function<void()> fn);
    // False when no listener has that id.
    static bool removeListener(ListenerId id);

    // Runs the event's listeners. A listener added while they run waits for
    // the next fire; one removed while they run does not run.
    static void fire(LifecycleEvent event);

    static void fireActivate() { fire(LifecycleEvent::Activate); }
    static void fireDeactivate() { fire(LifecycleEvent::Deactivate); }
    static void fireExiting() { fire(LifecycleEvent::Exiting); }
    static void fireClosing() { fire(LifecycleEvent::Closing); }
    static void fireMenuKey() { fire(LifecycleEvent::MenuKey); }
};

}  // namespace platform
