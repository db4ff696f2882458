// Cost of saving, and of loading, the huge city late in a recorded game
// (day 100, or the last day before it ends), headless, each as a fraction of one frame at 30 frames per
// second, on the main thread. Saving is the manual save as the game makes it: the document is built and
// serialised here, and compressed, written, flushed and checked on the stores' thread. Loading is reading
// the slot and building the game, its map completed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SavedGame.h"
#include "platform/services/local_store.h"
#include "testkit/driver.h"
#include "testkit/harness.h"
#include "testkit/replay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 30;
const std::string kGame = std::string(HALDRUNE_REPLAY_DIR) + "/huge-kind-of-tough.replay";

// The recorded game as late as it is still played: day 100, or the last
// day before its ending when it ends sooner. Played once for every
// benchmark of this file.
int gameDay() {
    static std::unique_ptr<testkit::Harness> harness;
    static std::unique_ptr<testkit::Driver> driver;
    if (!harness) {
        int days = 0;
        for (auto& line : testkit::readDigests(testkit::digestPathFor(kGame))) {
            if (days >= 99 || line.find(" ending=- ") == std::string::npos ||
                line.find(" roster.living=0 ") != std::string::npos)
                break;
            ++days;
        }
        harness = std::make_unique<testkit::Harness>();
        driver = std::make_unique<testkit::Driver>(*harness);
        testkit::playReplay(*driver, kGame, days);
    }
    return haldrune::Context::fort ? haldrune::Context::fort->day : 0;
}

void report(benchmark::State& state, double totalMs, const char* what) {
    state.counters["day"] = gameDay();
    double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["x_frame"] = ms / kFrameMs;
    char label[80];
    std::snprintf(label, sizeof label, "%s at day %d = %.4f of a frame (goal < 0.3)", what, gameDay(),
                  ms / kFrameMs);
    state.SetLabel(label);
}

void BM_SaveHugeCityDay100(benchmark::State& state) {
    if (gameDay() < 30) {
        state.SkipWithError("the recorded game was not played");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        // Saves a player makes are seconds apart: the last one is written.
        state.PauseTiming();
        platform::LocalStore::waitForWrites();
        state.ResumeTiming();
        auto start = Clock::now();
        bool saved = haldrune::SaveManager::saveFort(1);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!saved) state.SkipWithError("the game was not saved");
    }
    report(state, totalMs, "save");
}
BENCHMARK(BM_SaveHugeCityDay100)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadHugeCityDay100(benchmark::State& state) {
    if (gameDay() < 30 || !haldrune::SaveManager::saveFort(1)) {
        state.SkipWithError("the recorded game was not played");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        bool loaded = haldrune::SaveManager::loadFort(1);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!loaded) state.SkipWithError("the game was not loaded");
    }
    report(state, totalMs, "load");
}
BENCHMARK(BM_LoadHugeCityDay100)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
