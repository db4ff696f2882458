/*
 * Drives time and frames for the single live runtime, which a global pointer names from
 * construction to destruction. Only advanceClockTo() moves the clock, firing timers on the way;
 * tick() runs a frame without touching the clock, and step() pairs the two. Timer and hook
 * functions are copied before they run, so they may freely add or cancel timers and hooks.
 */
#include "platform/services/runtime.h"

#include <cmath>
#include <stdexcept>

#include "platform/display/clip.h"
#include "platform/display/dispatch.h"

namespace platform {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
    if (g_current) throw std::logic_error("only one Runtime may exist at a time");
    g_current = this;
    DisplayObject::resetFrameListeners();
    stage_ = std::make_shared<Stage>();
    stage_->setName("stage");
}

Runtime::~Runtime() {
    timers_.clear();
    hooks_.clear();
    stage_->removeChildren();
    DisplayObject::resetFrameListeners();
    drainMainThreadQueue();
    // Cleared last, so that work run by the drain above can still call current().
    g_current = nullptr;
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no Runtime");
    return *g_current;
}

Runtime* Runtime::tryCurrent() {
    return g_current;
}

void Runtime::advanceClock(int64_t ms) {
    advanceClockTo(now_ + std::max<int64_t>(0, ms));
}

void Runtime::advanceClockTo(int64_t target) {
    while (true) {
        // The earliest due timer at or before the target.
        auto best = timers_.end();
        // Searched afresh for each firing, because the function just run may have started or
        // cancelled timers.
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > target) continue;
            if (best == timers_.end() || it->second.due < best->second.due ||
                (it->second.due == best->second.due && it->second.order < best->second.order))
                best = it;
        }
        if (best == timers_.end()) break;
        Timer& t = best->second;
        // The function sees its own due time in millis(), not the target. A timer already overdue
        // does not turn the clock back.
        if (t.due > now_) now_ = t.due;
        auto fn = t.fn;
        if (t.remaining == 1) {
            timers_.erase(best);
        } else {
            if (t.remaining > 1) --t.remaining;
            // Counted from the last due time, so repeats do not drift: a delay of 250 from 0 fires
            // at 250, 500, 750 and 1000. The minimum of 1 keeps a repeating timer with no delay
            // from holding this loop forever.
            t.due += std::max<int64_t>(1, t.delay);
        }
        guarded("timer", fn);
    }
    if (target > now_) now_ = target;
}

void Runtime::tick() {
    drainMainThreadQueue();
    // A hook removed during the frame still runs in it, and one added waits for the next.
    auto hooks = hooks_;
    for (auto& [id, fn] : hooks)
        guarded("frame hook", fn);
    advanceClips(*stage_);
    DisplayObject::dispatchEnterFrameToAll();
    stage_->prepare();
    ++frames_;
}

int64_t Runtime::frameDurationMs(int64_t n) const {
    double rate = stage_->frameRate() > 0 ? stage_->frameRate() : 30;
    // Start times are rounded, not durations, so errors never add up: at 30 frames a second,
    // frames start at 0, 33, 67 and 100, lasting 33, 34 and 33.
    auto at = [rate](int64_t k) {
        return static_cast<int64_t>(std::llround(static_cast<double>(k) * 1000.0 / rate));
    };
    return at(n + 1) - at(n);
}

void Runtime::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        advanceClock(frameDurationMs(frames_));
        tick();
    }
}

TimerId Runtime::startTimer(int64_t delayMs, std::function<void()> fn, int repeatCount) {
    TimerId id = nextTimerId_++;
    // A negative delay falls due now, and a negative repeat count becomes 0, which repeats until
    // cancelled.
    timers_[id] = Timer{now_ + std::max<int64_t>(0, delayMs), delayMs, std::max(0, repeatCount), nextOrder_++,
                        std::move(fn)};
    return id;
}

void Runtime::cancelTimer(TimerId id) {
    timers_.erase(id);
}

int64_t Runtime::nextTimerDue() const {
    int64_t best = -1;
    for (auto& [id, t] : timers_)
        if (best < 0 || t.due < best) best = t.due;
    return best;
}

Runtime::HookId Runtime::addFrameHook(std::function<void()> fn) {
    HookId id = nextHookId_++;
    hooks_[id] = std::move(fn);
    return id;
}

void Runtime::removeFrameHook(HookId id) {
    hooks_.erase(id);
}

}  // namespace platform
