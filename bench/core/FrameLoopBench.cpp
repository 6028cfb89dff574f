// The cost of one frame of the object model: 1,000 objects with an Update each and 10,000 named
// delayed calls pending. Target: median <= 0.3 ms on one core.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace {

struct Spinner : platform::Component {
    float angle = 0;
    // The angle grows by 90 a second whatever the frame length: a step of 1/60 adds 1.5.
    void Update() override { angle += world().time().deltaTime * 90.0f; }
    void Tick() { ++ticks; }
    int ticks = 0;
    // Ties the string "Tick" to the method, since the benchmarks below schedule the call by name
    // through Invoke and InvokeRepeating.
    Spinner() { Handles("Tick", &Spinner::Tick); }
};

void FrameWithUpdatesAndPendingCalls(benchmark::State& state) {
    platform::World world;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i) spinners.push_back(&world.Create("o").AddComponent<Spinner>());
    // Gives each of the 1,000 spinners ten calls. The delays start at 1e6 against a frame step of
    // 1/60, so about 60 million frames would have to pass before the first is due and all stay
    // pending.
    for (int i = 0; i < 10000; ++i)
        spinners[static_cast<size_t>(i % 1000)]->Invoke("Tick", 1e6f + static_cast<float>(i));
    // One untimed frame, so that work done only on the first frame stays out of the figures.
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["pending_calls"] = static_cast<double>(world.pendingInvokeCount());
}
BENCHMARK(FrameWithUpdatesAndPendingCalls)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void FrameWithCallsFiringEveryFrame(benchmark::State& state) {
    platform::World world;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i) spinners.push_back(&world.Create("o").AddComponent<Spinner>());
    // The interval equals the frame step, so each spinner has about one call due per frame.
    for (auto* s : spinners) s->InvokeRepeating("Tick", 0, 1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(FrameWithCallsFiringEveryFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
