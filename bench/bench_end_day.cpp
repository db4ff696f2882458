// Cost of one END DAY on the huge city at day 100 of a recorded game,
// headless, as a fraction of one frame at 30 frames per second. The game is
// played by the test kit's strategy, so that at day 100 the fort still
// stands with its missions, research, towers, hordes and night attacks
// under way. Each iteration replays the game to day 100 untimed and times
// the one day.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "platform/render/renderer.h"
#include "platform/services/local_store.h"
#include "testkit/driver.h"
#include "testkit/harness.h"
#include "testkit/replay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 30;
const std::string kGame = std::string(HALDRUNE_REPLAY_DIR) + "/huge-kind-of-tough.replay";

// With `save` off the profile's autosave, a flushed disk write, is left out,
// which leaves the day's own work.
// With `frame`, the time runs on to the end of the first frame drawn after
// the click: the frame's tick and the whole stage, results pages on top.
void endDayAtDay100(benchmark::State& state, bool save, bool frame = false) {
    double totalMs = 0;
    std::vector<double> each;
    cairo_surface_t* target = frame ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600) : nullptr;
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
        // The day before was saved long ago, as it is while a player reads
        // its results.
        platform::LocalStore::waitForWrites();
        state.ResumeTiming();
        if (frame) {
            // The game screen as it stood before the click: up for two
            // seconds, drawn at every frame, as a player looks at it before
            // clicking; what moved on it has come to rest.
            for (int i = 0; i < 60; ++i) {
                harness->step(1);
                platform::Renderer::renderStage(harness->stage(), target);
            }
        }
        auto start = Clock::now();
        haldrune::DayManager::advanceDay();
        if (frame) {
            harness->step(1);
            platform::Renderer::renderStage(harness->stage(), target);
        }
        double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        totalMs += took;
        each.push_back(took);
    }
    if (target) cairo_surface_destroy(target);
    std::sort(each.begin(), each.end());
    if (!each.empty()) {
        state.counters["median_ms"] = each[each.size() / 2];
        state.counters["worst_ms"] = each.back();
    }
    if (frame) {
        char label[96];
        std::snprintf(label, sizeof label,
                      "click to results frame: median %.1f ms, worst %.1f ms (goal 3.3 / 10)",
                      each.empty() ? 0 : each[each.size() / 2], each.empty() ? 0 : each.back());
        state.SetLabel(label);
        return;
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

// The click on END DAY (autosave included) to the end of the first frame
// that shows the results pages.
void BM_EndDayClickToResultsFrame(benchmark::State& state) {
    endDayAtDay100(state, true, true);
}
BENCHMARK(BM_EndDayClickToResultsFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
