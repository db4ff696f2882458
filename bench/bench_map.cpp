// Cost of one steady frame of the map view of the largest city, drawn in
// full through the renderer into one surface, as a multiple of one copy of
// the frame buffer measured in the same run.

#include <benchmark/benchmark.h>

#include "frame_cost.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "testkit/harness.h"

namespace {

constexpr int kWidth = 1024, kHeight = 600;

void BM_MapViewSteadyFrame(benchmark::State& state) {
    testkit::Harness harness({kWidth, kHeight, 96});
    if (!benchframe::startHugeCity(state, harness)) return;
    harness.step(5);
    // The map alone, without the top bar over it.
    if (auto& gui = haldrune::Context::gui; gui && gui->topControls->gfx())
        gui->topControls->gfx()->removeFromParent();
    int rasterised = haldrune::MapSquareGraphics::rasterisations();

    benchframe::measureSteadyFrames(state, harness, kWidth, kHeight);
    // Steady means that nothing is rasterised while frames are drawn.
    state.counters["rasterised_while_drawing"] = haldrune::MapSquareGraphics::rasterisations() - rasterised;
}
BENCHMARK(BM_MapViewSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
