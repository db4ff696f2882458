// Cost of one steady frame of the game screen: the largest city's map with
// the top bar over it, drawn in full, as a multiple of one copy of the frame
// buffer measured in the same run. The goal is 10 times at most.

#include <benchmark/benchmark.h>

#include "frame_cost.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"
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

}  // namespace
