// Cost of drawing a steady 1024 x 600 frame of cached pictures and text, as a
// multiple of copying the frame buffer once, and of an idle frame.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "platform/render/renderer.h"
#include "platform/services/runtime.h"

using namespace platform;

namespace {

// Two of the benchmarks build the same Scene afresh and differ in how they draw it: one calls the
// renderer directly on a cairo surface in each iteration, the other goes through a FrameBuffer
// whose stage does not change between calls. The third copies a plain buffer of the frame's size,
// as a reference for the machine's memory speed. The steady-frame benchmark also takes its own
// copy timing in the same run, so its ratio does not depend on the third having run. The scene's
// size, the surface and the buffers all follow the two constants here, which keeps frame and copy
// comparable.
constexpr int kWidth = 1024, kHeight = 600;

std::shared_ptr<Graphics> tile(uint32_t fill, uint32_t edge) {
    auto g = std::make_shared<Graphics>();
    g->lineStyle(2, edge);
    g->beginFill(fill);
    g->drawRoundRect(0, 0, 64, 48, 12);
    g->endFill();
    return g;
}

// Drawn around its own origin, from -20 upwards to the curve below, while a tile extends right and
// down from its origin. The second fill is translucent, so the scene also pays for blending.
std::shared_ptr<Graphics> marker() {
    auto g = std::make_shared<Graphics>();
    g->beginFill(0xD0A040);
    g->moveTo(0, -20);
    g->lineTo(18, 12);
    g->curveTo(0, 24, -18, 12);
    g->lineTo(0, -20);
    g->endFill();
    g->beginFill(0x202020, 0.6);
    g->drawCircle(0, 0, 6);
    return g;
}

// A map-like screen: a full-screen backdrop, 150 shapes from four shared
// pictures (a third of them scaled) and 20 text fields.
struct Scene {
    // Declared before the stage reference, since members are initialised in declaration order and
    // the reference is taken from this runtime. The runtime lives exactly as long as the scene.
    Runtime rt;
    Stage& stage = *rt.stage();

    Scene() {
        stage.setSize(kWidth, kHeight);
        stage.setBackgroundColor(0x101418);
        auto root = std::make_shared<Container>();
        stage.addChild(root);

        auto backdrop = std::make_shared<Shape>();
        backdrop->graphics().beginFill(0x2A3A2A);
        backdrop->graphics().drawRect(0, 0, kWidth, kHeight);
        root->addChild(backdrop);

        std::vector<std::shared_ptr<const VectorSource>> sources = {
            tile(0x557755, 0x223322), tile(0x777755, 0x333322), tile(0x555577, 0x222233), marker()};
        for (int i = 0; i < 150; ++i) {
            auto s = std::make_shared<Shape>();
            s->setSource(sources[i % sources.size()]);
            const int column = i % 15, row = i / 15;
            s->setPosition(20 + column * 66.5, 20 + row * 56.25);
            // Multiples of 6 grow to 1.25 and the other multiples of 3 shrink to 0.75: shape 0 is
            // enlarged, shape 3 reduced, shape 6 enlarged. With four sources in rotation, each
            // picture appears both unscaled and at one other size.
            if (i % 3 == 0) s->setScale(i % 2 ? 0.75 : 1.25);
            root->addChild(s);
        }

        TextFormat fmt;
        fmt.color = 0xF0F0E0;
        for (int i = 0; i < 20; ++i) {
            auto t = std::make_shared<TextField>();
            // Sizes cycle through 11, 14, 17 and 20, so the text is not all of one font size.
            fmt.size = 11 + i % 4 * 3;
            fmt.bold = i % 5 == 0;
            t->setDefaultTextFormat(fmt);
            t->setBoxSize(180, 40);
            t->setWordWrap(i % 2 == 0);
            t->setMultiline(true);
            t->setHtmlText("Day " + std::to_string(i + 1) + ": <b>" + std::to_string(12 * i) +
                           "</b> survivors hold the fort near the river");
            const int column = i % 5, row = i / 5;
            t->setPosition(10 + column * 200, 30 + row * 140);
            root->addChild(t);
        }
    }
};

// Mean nanoseconds of one copy of a frame buffer.
double memcpyNanos(const std::vector<unsigned char>& from, std::vector<unsigned char>& to, int copies) {
    // The two barriers in the loop keep the compiler from dropping copies whose result is never
    // read. The target must be at least as large as the source, and copies must not be zero, as it
    // divides the total.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - start;
    return d.count() / copies;
}

void BM_RenderSteadyFrame(benchmark::State& state) {
    Scene scene;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    Renderer::renderStage(scene.stage, target);  // warms the picture caches

    // Timed by hand with the clock that memcpyNanos uses, so that the ratio compares like with
    // like.
    std::chrono::duration<double, std::nano> total{};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Renderer::renderStage(scene.stage, target);
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    double frame = total.count() / static_cast<double>(state.iterations());

    // Four bytes a pixel, 2,457,600 in all. Filling both buffers touches their memory before any
    // copy is timed.
    std::vector<unsigned char> from(static_cast<size_t>(kWidth) * kHeight * 4, 1), to(from.size());
    memcpyNanos(from, to, 20);  // warm
    double copy = memcpyNanos(from, to, 200);
    // Both are nanoseconds: a frame of 1,500,000 against a copy of 250,000 gives 6.0.
    double ratio = frame / copy;
    state.counters["frame_us"] = frame / 1000;
    state.counters["memcpy_us"] = copy / 1000;
    state.counters["x_memcpy"] = ratio;
    char label[64];
    std::snprintf(label, sizeof label, "frame = %.1f x memcpy", ratio);
    state.SetLabel(label);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_RenderSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameBufferMemcpy(benchmark::State& state) {
    std::vector<unsigned char> from(static_cast<size_t>(kWidth) * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_FrameBufferMemcpy)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    Scene scene;
    FrameBuffer fb;
    // The first render happens outside the loop, so the iterations measure a stage that has
    // already been rendered and has not changed since.
    fb.render(scene.stage);
    int64_t drawn = 0;
    for (auto _ : state) {
        bool d = fb.render(scene.stage);
        drawn += d;
        benchmark::DoNotOptimize(d);
    }
    // Counts the iterations whose render returned true; zero means that none did.
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_IdleFrame);

}  // namespace
