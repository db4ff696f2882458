#pragma once

// The one guard around everything the runtime calls back into: frame events,
// timers, input handlers and deferred calls. A handler that throws is reported
// to the error hook and the rest of the frame's work still runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

using ErrorHook = std::function<void(const std::string& context, const std::string& what)>;

// Replaces the hook that guarded calls report to. An empty hook restores the
// default, which writes to standard error.
void setErrorHook(ErrorHook hook);

// Runs fn; an exception escaping it is reported with `context` and swallowed.
// Returns false when fn threw.
bool guarded(std::string_view context, const std::function<void()>& fn);

// Reports an error through the hook without throwing (for callers that have
// their own catch).
void reportError(std::string_view context, std::string_view what);

// A callback that works on `target` only while it is alive, and never keeps it
// alive itself.
template <class T, class F>
std::function<void()> weakCall(const std::shared_ptr<T>& target, F fn) {
    std::weak_ptr<T> weak = target;
    return [weak, fn]() {
        if (auto t = weak.lock()) fn(*t);
    };
}

// Thread-safe queue of work for the main thread. Worker threads (HTTP, audio)
// post here; the runtime drains it at the start of every frame.
void postToMainThread(std::function<void()> fn);
// Runs everything posted so far, each call guarded. Returns how many ran.
int drainMainThreadQueue();

}  // namespace platform
