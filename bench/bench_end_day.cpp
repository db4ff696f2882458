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

bool shows(const platform::DisplayObjectPtr& o) {
    for (auto* t = o.get(); t; t = t->parentObject().get())
        if (!t->visible()) return false;
    return o && o->onStage();
}

// What the recorded game's last day left open (the night's attack scene, the
// results pages, a notice, the tutorial's messages), put away by their
// buttons, as a player does before the next END DAY.
void putAwayScreens(testkit::Harness& harness) {
    static const char* const kButtons[] = {
        "haldruneBase.tutorialContainer.noticeMenu.gfx.okayButton",
        "haldruneBase.tutorialContainer.tutorialMenu.gfx.closeButton",
        "haldruneBase.menuContainer.zombieAttackMenu.gfx.doneButtonContainer.doneButton",
        "haldruneBase.menuContainer.resultsMenu.gfx.buttonContainer.nextPage",
        "haldruneBase.menuContainer.resultsMenu.gfx.buttonContainer.doneButton",
    };
    for (int tries = 0; tries < 200; ++tries) {
        bool clicked = false;
        for (const char* path : kButtons) {
            if (!shows(harness.find(path))) continue;
            clicked = harness.click(path) != nullptr;
            // Past the page's turn or the scene's fade, which ignore clicks.
            harness.step(10);
            if (clicked) break;
        }
        if (!clicked) return;
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// With `save` off the profile's autosave, a flushed disk write, is left out,
// which leaves the day's own work.
// With `frame`, the time runs on to the end of the first frame drawn after
// the click: the frame's tick and the whole stage drawn.
void endDayAtDay100(benchmark::State& state, bool save, bool frame = false) {
    double totalMs = 0;
    std::vector<double> each, days, ticks, draws, nextFrames;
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
        // What the test kit checks as texts are drawn is no part of the game.
        driver.reset();
        haldrune::Config::DISABLE_SAVING = !save;
        // The day before was saved long ago, as it is while a player reads
        // its results.
        platform::LocalStore::waitForWrites();
        if (frame) putAwayScreens(*harness);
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
        auto ms = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        auto start = Clock::now();
        haldrune::DayManager::advanceDay();
        auto dayDone = Clock::now(), end = dayDone;
        if (frame) {
            harness->step(1);
            auto ticked = Clock::now();
            platform::Renderer::renderStage(harness->stage(), target);
            end = Clock::now();
            days.push_back(ms(start, dayDone));
            ticks.push_back(ms(dayDone, ticked));
            draws.push_back(ms(ticked, end));
        }
        double took = ms(start, end);
        totalMs += took;
        each.push_back(took);
        if (frame) {
            // The frame after it, untimed in the figure.
            auto next = Clock::now();
            harness->step(1);
            platform::Renderer::renderStage(harness->stage(), target);
            nextFrames.push_back(ms(next, Clock::now()));
        }
    }
    if (target) cairo_surface_destroy(target);
    const double medianMs = median(each),
                 worstMs = each.empty() ? 0 : *std::max_element(each.begin(), each.end());
    if (!each.empty()) {
        state.counters["median_ms"] = medianMs;
        state.counters["worst_ms"] = worstMs;
    }
    if (frame) {
        // Where the click's time goes: END DAY, the frame's tick (the squares
        // the day changed are drawn again there) and the drawing.
        state.counters["end_day_ms"] = median(days);
        state.counters["tick_ms"] = median(ticks);
        state.counters["draw_ms"] = median(draws);
        state.counters["next_frame_ms"] = median(nextFrames);
        char label[96];
        std::snprintf(label, sizeof label,
                      "click to results frame: median %.1f ms, worst %.1f ms (goal 3.3 / 10)", medianMs,
                      worstMs);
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
