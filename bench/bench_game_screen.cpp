// Cost of one steady frame of the game screen: the largest city's map with
// the top bar over it, drawn in full, as a multiple of one copy of the frame
// buffer measured in the same run (goal: 3 times at most), and of a frame
// while the map is dragged under the top bar (goal: 4 times at most).

#include <benchmark/benchmark.h>

#include "frame_cost.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/Map.h"
#include "platform/render/renderer.h"
#include "testkit/harness.h"

namespace {

constexpr int kWidth = 1024, kHeight = 600;

void BM_GameScreenSteadyFrame(benchmark::State& state) {
    testkit::Harness harness({kWidth, kHeight, 96});
    if (!benchframe::startHugeCity(state, harness)) return;
    harness.step(40);
    auto& gui = haldrune::Context::gui;
    if (!gui || !gui->topControls->gfx() || !gui->topControls->gfx()->onStage()) {
        state.SkipWithError("the top bar is not on the screen");
        return;
    }

    benchframe::measureSteadyFrames(state, harness, kWidth, kHeight);
}
BENCHMARK(BM_GameScreenSteadyFrame)->Unit(benchmark::kMicrosecond);

// A drag as the hand makes it: the map moves a few pixels every frame, back
// and forth across 1.5 screens and down and up, each frame drawn in full
// with the top bar. The frames that draw the map afresh when it leaves its
// cached picture are counted in the mean.
void BM_MapDragFrame(benchmark::State& state) {
    testkit::Harness harness({kWidth, kHeight, 96});
    if (!benchframe::startHugeCity(state, harness)) return;
    harness.step(40);
    auto map = haldrune::Context::map;
    if (!map) {
        state.SkipWithError("no map");
        return;
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    platform::Renderer::renderStage(harness.stage(), target);
    double x0 = map->x(), y0 = map->y();
    constexpr int kStride = 7, kReach = 1536;
    int t = 0;
    benchframe::Nanos frames{};
    for (auto _ : state) {
        // A triangle wave of kReach pixels, and a slower one downwards.
        int along = (t * kStride) % (2 * kReach), down = (t * 3) % 800;
        map->setPosition(x0 - (along < kReach ? along : 2 * kReach - along),
                         y0 - (down < 400 ? down : 800 - down));
        ++t;
        auto start = benchframe::Clock::now();
        platform::Renderer::renderStage(harness.stage(), target);
        frames += benchframe::Clock::now() - start;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    double frame = frames.count() / static_cast<double>(state.iterations());
    double copy = benchframe::frameCopyNanos(kWidth, kHeight);
    state.counters["frame_us"] = frame / 1000;
    state.counters["memcpy_us"] = copy / 1000;
    state.counters["x_memcpy"] = frame / copy;
    cairo_surface_destroy(target);
}
BENCHMARK(BM_MapDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
