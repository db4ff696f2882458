#pragma once

// What a frame of drawing is measured against: one copy of the frame buffer,
// timed in the same run.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sstream>

#include "platform/render/renderer.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace benchframe {

using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::duration<double, std::nano>;

inline Nanos copyFrames(const std::vector<unsigned char>& from, std::vector<unsigned char>& to, int copies) {
    auto start = Clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return Clock::now() - start;
}

// Nanoseconds of one memcpy of a width x height ARGB frame.
inline double frameCopyNanos(int width, int height) {
    std::vector<unsigned char> from(static_cast<size_t>(width) * height * 4, 1), to(from.size());
    copyFrames(from, to, 50);  // warm
    return copyFrames(from, to, 500).count() / 500;
}

// Starts the game on the largest city that the drawing benchmarks measure;
// false, with the benchmark skipped, when it does not start.
inline bool startHugeCity(benchmark::State& state, testkit::Harness& harness) {
    testkit::Driver driver(harness);
    std::ostringstream log;
    if (driver.runLine("newgame seed=4242 difficulty=\"Kind of Tough\" size=huge season=spring item=pistol",
                       log))
        return true;
    state.SkipWithError(log.str().c_str());
    return false;
}

// Draws the harness's stage in full once per iteration into one surface and
// reports a frame as a multiple of a frame-buffer copy.
inline void measureSteadyFrames(benchmark::State& state, testkit::Harness& harness, int width, int height) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    platform::Renderer::renderStage(harness.stage(), target);  // warms the renderer's own caches
    Nanos frames{};
    for (auto _ : state) {
        auto start = Clock::now();
        platform::Renderer::renderStage(harness.stage(), target);
        frames += Clock::now() - start;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    double frame = frames.count() / static_cast<double>(state.iterations());
    double copy = frameCopyNanos(width, height);
    state.counters["frame_us"] = frame / 1000;
    state.counters["memcpy_us"] = copy / 1000;
    state.counters["x_memcpy"] = frame / copy;
    char label[64];
    std::snprintf(label, sizeof label, "frame = %.1f x memcpy", frame / copy);
    state.SetLabel(label);
    cairo_surface_destroy(target);
}

}  // namespace benchframe
