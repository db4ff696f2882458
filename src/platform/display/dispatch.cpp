/*
 * Runs callbacks behind a catch-all and carries work from other threads to the main one. Posted
 * functions gather in a mutex-guarded queue; a drain takes the whole queue and passes each through
 * guarded. What they throw goes to reportError, then to the hook, or to standard error if the hook
 * is empty or throws itself.
 */
#include "platform/display/dispatch.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>

#include "platform/services/reset_registry.h"

namespace platform {

namespace {
ErrorHook& hook() {
    static ErrorHook h;
    return h;
}
std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void setErrorHook(ErrorHook h) {
    hook() = std::move(h);
}

namespace {
const ResetRegistrar registered(
    "ErrorHook", [] { setErrorHook(nullptr); }, ResetOrder::Services);
}  // namespace

void reportError(std::string_view context, std::string_view what) {
    std::string c(context), w(what);
    if (hook()) {
        try {
            hook()(c, w);
            return;
        } catch (...) {
            // A failing hook must not take the program down; fall through.
        }
    }
    std::fprintf(stderr, "error: %s %s\n", c.c_str(), w.c_str());
}

bool guarded(std::string_view context, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(context, e.what());
    } catch (...) {
        reportError(context, "unknown exception");
    }
    return false;
}

void postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(fn));
}

int drainMainThreadQueue() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        // Swapping lets the tasks run with the mutex free, so one may post again without deadlock;
        // that post waits for the next drain.
        batch.swap(queue());
    }
    for (auto& fn : batch)
        guarded("main-thread task", fn);
    // Tasks that threw are counted too.
    return static_cast<int>(batch.size());
}

}  // namespace platform
