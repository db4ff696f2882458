// Cost of one END DAY on the huge city at day 100 of a recorded game,
// headless, as a fraction of one frame at 30 frames per second. The game is
// played by the test kit's strategy, so that at day 100 the fort still
// stands with its missions, research, towers, hordes and night attacks
// under way. Each iteration replays the game to day 100 untimed and times
// the one day.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "testkit/driver.h"
#include "testkit/harness.h"
#include "testkit/replay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 30;
const std::string kGame = std::string(HALDRUNE_REPLAY_DIR) + "/huge-kind-of-tough.replay";

// With `save` off the profile's autosave, a flushed disk write, is left out,
// which leaves the day's own work.
void endDayAtDay100(benchmark::State& state, bool save) {
    double totalMs = 0;
    // Made and dropped while the timer is paused.
    std::unique_ptr<testkit::Harness> harness;
    std::unique_ptr<testkit::Driver> driver;
    for (auto _ : state) {
        state.PauseTiming();
        driver.reset();
        harness.reset();
        harness = std::make_unique<testkit::Harness>();
        driver = std::make_unique<testkit::Driver>(*harness);
        auto run = testkit::playReplay(*driver, kGame, 99);
        if (!run.ok || !haldrune::Context::fort || haldrune::Context::fort->day != 100) {
            state.SkipWithError(("the recorded game did not reach day 100: " + run.error).c_str());
            return;
        }
        haldrune::Config::DISABLE_SAVING = !save;
        state.ResumeTiming();
        auto start = Clock::now();
        haldrune::DayManager::advanceDay();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["end_day_ms"] = ms;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["x_frame"] = ms / kFrameMs;
    char label[64];
    std::snprintf(label, sizeof label, "END DAY = %.4f of a frame (goal < 0.1)", ms / kFrameMs);
    state.SetLabel(label);
}
void BM_EndDayHugeCityDay100(benchmark::State& state) {
    endDayAtDay100(state, true);
}
BENCHMARK(BM_EndDayHugeCityDay100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EndDayHugeCityDay100WithoutSave(benchmark::State& state) {
    endDayAtDay100(state, false);
}
BENCHMARK(BM_EndDayHugeCityDay100WithoutSave)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
