// The physics a frame costs on the real table, with the game's ball components.
#include "support/TableFixture.h"

#include "match/Stroke.h"

#include "platform/device/Random.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>

using pool::testing::TableFixture;

namespace {

// One frame (two physics steps, the balls' damping, shadows and clicks) while all sixteen balls
// roll at speed 20 in random directions; they are sent off again before every frame.
void BM_FrameWithSixteenBallsMoving(benchmark::State& state)
{
    TableFixture t(5);
    t.rack(8);
    platform::Random random(7);
    int substeps = 0;
    for (auto _ : state) {
        for (platform::GameObject* ball : t.balls()) TableFixture::strike(*ball, random.realIn(0.0f, 360.0f), 20.0f);
        t.engine.runFrame();
        substeps += t.engine.physics().stats().substeps;
    }
    state.counters["substeps/step"] = benchmark::Counter(substeps / 2.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithSixteenBallsMoving)->Unit(benchmark::kMicrosecond);

// A full-power break from the cue ball's spot into the racked triangle, until every ball rests.
void BM_BreakUntilRest(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TableFixture>(3);
        t->rack(8);
        TableFixture::strike(t->cueBall(), 0.0f, pool::kFullStrokeSpeed);
        state.ResumeTiming();
        frames = t->runUntilRest().frames;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BreakUntilRest)->Unit(benchmark::kMillisecond);

}  // namespace
