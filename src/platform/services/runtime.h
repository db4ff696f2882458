#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/display/stage.h"

namespace platform {

using TimerId = uint64_t;

// The one runtime of the program: the stage, the millisecond clock, one-shot
// and repeating timers, and the frame loop. Everything runs on the main
// thread. Headless, tests drive the clock and the frames; the shell drives
// them from real time.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime. current() throws when there is none.
    static Runtime& current();
    static Runtime* tryCurrent();

    const StagePtr& stage() const { return stage_; }

    // Milliseconds since the runtime started, on its own clock.
    int64_t millis() const { return now_; }
    // Moves the clock forward, firing every timer that falls due on the way,
    // in order of due time (and of starting for equal times).
    void advanceClock(int64_t ms);
    void advanceClockTo(int64_t ms);

    // One frame event: posted main-thread work, frame hooks, then every
    // playing clip on the stage advances, then EnterFrame listeners run in
    // the order they were added, and last the stage prepares (Stage::prepare).
    void tick();
    // `frames` frames at the frame rate, moving the clock between them.
    void step(int frames = 1);
    int64_t frameCount() const { return frames_; }
    // Milliseconds from the start of frame n to the start of frame n+1.
    int64_t frameDurationMs(int64_t n) const;

    // Runs fn every delayMs, repeatCount times (0: until cancelled).
    TimerId startTimer(int64_t delayMs, std::function<void()> fn, int repeatCount = 1);
    void cancelTimer(TimerId id);
    bool timerActive(TimerId id) const { return timers_.count(id) != 0; }
    size_t activeTimers() const { return timers_.size(); }
    // The time at which the next timer falls due, or -1.
    int64_t nextTimerDue() const;

    // Work run at the start of every frame (services that poll, such as sound).
    using HookId = uint64_t;
    HookId addFrameHook(std::function<void()> fn);
    void removeFrameHook(HookId id);

private:
    struct Timer {
        int64_t due;
        int64_t delay;
        int remaining;  // 0: forever
        uint64_t order;
        std::function<void()> fn;
    };
    StagePtr stage_;
    int64_t now_ = 0;
    int64_t frames_ = 0;
    uint64_t nextTimerId_ = 1;
    uint64_t nextOrder_ = 1;
    std::map<TimerId, Timer> timers_;
    uint64_t nextHookId_ = 1;
    std::map<HookId, std::function<void()>> hooks_;
};

}  // namespace platform
