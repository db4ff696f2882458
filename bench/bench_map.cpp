// Cost of one steady frame of the map view of the largest city, drawn in
// full through the renderer into one surface, as a multiple of one copy of
// the frame buffer measured in the same run.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "haldrune/map/MapSquareGraphics.h"
#include "platform/render/renderer.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace {

constexpr int kWidth = 1024, kHeight = 600;
using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::duration<double, std::nano>;

Nanos copyFrames(const std::vector<unsigned char>& from, std::vector<unsigned char>& to, int copies) {
    auto start = Clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return Clock::now() - start;
}

void BM_MapViewSteadyFrame(benchmark::State& state) {
    testkit::Harness harness({kWidth, kHeight, 96});
    testkit::Driver driver(harness);
    std::ostringstream log;
    if (!driver.runLine("newgame seed=4242 difficulty=\"Kind of Tough\" size=huge season=spring item=pistol",
                        log)) {
        state.SkipWithError(log.str().c_str());
        return;
    }
    harness.step(5);
    int rasterised = haldrune::MapSquareGraphics::rasterisations();

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    platform::Renderer::renderStage(harness.stage(), target);  // warms the renderer's own caches

    Nanos frames{};
    for (auto _ : state) {
        auto start = Clock::now();
        platform::Renderer::renderStage(harness.stage(), target);
        frames += Clock::now() - start;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    double frame = frames.count() / static_cast<double>(state.iterations());

    std::vector<unsigned char> from(static_cast<size_t>(kWidth) * kHeight * 4, 1), to(from.size());
    copyFrames(from, to, 50);  // warm
    double copy = copyFrames(from, to, 500).count() / 500;

    state.counters["frame_us"] = frame / 1000;
    state.counters["memcpy_us"] = copy / 1000;
    state.counters["x_memcpy"] = frame / copy;
    // Steady means that nothing is rasterised while frames are drawn.
    state.counters["rasterised_while_drawing"] = haldrune::MapSquareGraphics::rasterisations() - rasterised;
    char label[64];
    std::snprintf(label, sizeof label, "frame = %.1f x memcpy", frame / copy);
    state.SetLabel(label);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_MapViewSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
