// Cost of saving, and of loading, the huge city late in a recorded game
// (day 100, or the last day before it ends), headless, each as a fraction of one frame at 30 frames per
// second, on the main thread. Saving is the manual save as the game makes it: the document is built and
// serialised here, and compressed, written, flushed and checked on the stores' thread. Loading is the
// player's load from the load screen, in the game's order. Untimed: the player leaves the game in
// progress for the main menu (which lets that game go) and opens the load screen, which lists the slots
// (reading each whole, as it does); the list shows for two frames, while the slots read are checked and
// repaired on a thread of their own. Timed: the click's load, which waits for that thread if it is still
// at work and builds the game from the slot's document, its map completed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <cairo.h>

#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SavedGame.h"
#include "platform/render/renderer.h"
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
struct PlayedGame {
    std::unique_ptr<testkit::Harness> harness;
    std::unique_ptr<testkit::Driver> driver;
};
PlayedGame& playedGame() {
    static PlayedGame game;
    return game;
}

// Only one runtime may exist at a time: a benchmark that makes its own
// harness lets the shared game go first.
void releasePlayedGame() {
    auto& game = playedGame();
    game.driver.reset();
    game.harness.reset();
}

// How many days of the recorded game are played: 99 (to day 100), or up to
// the last day before its ending when it ends sooner.
int daysToPlay() {
    int days = 0;
    for (auto& line : testkit::readDigests(testkit::digestPathFor(kGame))) {
        if (days >= 99 || line.find(" ending=- ") == std::string::npos ||
            line.find(" roster.living=0 ") != std::string::npos)
            break;
        ++days;
    }
    return days;
}

int gameDay() {
    auto& [harness, driver] = playedGame();
    if (!harness) {
        const int days = daysToPlay();
        harness = std::make_unique<testkit::Harness>();
        driver = std::make_unique<testkit::Driver>(*harness);
        testkit::playReplay(*driver, kGame, days);
        // Before the statics that the game made while it was played are gone.
        std::atexit(releasePlayedGame);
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
    std::snprintf(label, sizeof label, "%s at day %d = %.4f of a frame (goal <= 0.15)", what, gameDay(),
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

// With `fromTheMenu`, the game's order; without, the slot is loaded over the
// game in progress, which the game never does: the squares' art that the
// menu lets go is still there, and the game in progress is let go inside
// the load.
void loadFromTheList(benchmark::State& state, bool fromTheMenu) {
    if (gameDay() < 30 || !haldrune::SaveManager::saveFort(1)) {
        state.SkipWithError("the recorded game was not played");
        return;
    }
    double totalMs = 0, firstFrameMs = 0;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600);
    for (auto _ : state) {
        state.PauseTiming();
        if (fromTheMenu) {
            haldrune::Context::resetGame();
            playedGame().harness->step(3);
        }
        platform::LocalStore::waitForWrites();
        if (haldrune::SaveManager::listSlotsToLoad().empty()) state.SkipWithError("no slot was listed");
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(2 * kFrameMs));
        state.ResumeTiming();
        auto start = Clock::now();
        bool loaded = haldrune::SaveManager::loadFort(1);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!loaded) state.SkipWithError("the game was not loaded");
        // The first frame of the loaded game, apart: the squares' pictures
        // are made there, before it is drawn.
        auto frameStart = Clock::now();
        playedGame().harness->step(1);
        platform::Renderer::renderStage(playedGame().harness->stage(), target);
        firstFrameMs += std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    }
    cairo_surface_destroy(target);
    state.counters["first_frame_ms"] = firstFrameMs / static_cast<double>(state.iterations());
    report(state, totalMs, fromTheMenu ? "load" : "load over the game");
}

void BM_LoadHugeCityDay100(benchmark::State& state) {
    loadFromTheList(state, true);
}
BENCHMARK(BM_LoadHugeCityDay100)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadHugeCityDay100OverTheGame(benchmark::State& state) {
    loadFromTheList(state, false);
}
BENCHMARK(BM_LoadHugeCityDay100OverTheGame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

namespace {

// Resident memory of this process, in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The recorded huge game played in five steps up to its last day before an
// ending (day 100 at the most); at each checkpoint the game is saved and its
// slot loaded 15 times. Goal: resident memory grows by
// at most 5 MB after the first load. The game itself grows as it is played
// (a later checkpoint is a larger game), which the growth within one
// checkpoint leaves out.
void BM_LoadLoopMemoryGrowth(benchmark::State& state) {
    releasePlayedGame();
    for (auto _ : state) {
        testkit::Harness harness;
        testkit::Driver driver(harness);
        double afterFirst = 0, peak = 0, within = 0;
        bool first = true;
        // Five checkpoints, the last one before the game ends.
        const int last = daysToPlay();
        for (int days = last / 5; days > 0 && days <= last; days += last / 5) {
            auto run = testkit::playReplay(driver, kGame, days);
            if (!run.ok || !haldrune::Context::fort) break;
            if (!haldrune::SaveManager::saveFort(1)) {
                state.SkipWithError("the game was not saved");
                return;
            }
            double checkpointFirst = 0;
            for (int i = 0; i < 15; ++i) {
                if (!haldrune::SaveManager::loadFort(1)) {
                    state.SkipWithError("the game was not loaded");
                    return;
                }
                harness.step(2);
                double now = residentMb();
                if (first) afterFirst = now, first = false;
                if (i == 0) checkpointFirst = now;
                peak = std::max(peak, now);
                within = std::max(within, now - checkpointFirst);
            }
        }
        state.counters["rss_after_first_load_mb"] = afterFirst;
        state.counters["rss_peak_mb"] = peak;
        state.counters["growth_mb"] = peak - afterFirst;
        state.counters["growth_within_checkpoint_mb"] = within;
        char label[120];
        std::snprintf(label, sizeof label,
                      "RSS %.0f -> %.0f MB, %.1f MB within a checkpoint (goal: growth <= 5 MB)", afterFirst,
                      peak, within);
        state.SetLabel(label);
    }
}
BENCHMARK(BM_LoadLoopMemoryGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
