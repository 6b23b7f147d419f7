// The frame loop with many behaviours whose Update does nothing: what the engine itself costs
// per behaviour per frame, and how many heap allocations a steady-state frame makes.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"

#include <cstdlib>

#include "engine/core/Runtime.h"

namespace {

class Idle final : public Engine::Behaviour {
public:
    void Update() override {}
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kFrames = 1000;
    Engine::Runtime runtime;
    for (int i = 0; i < count; ++i)
        Engine::GameObject::Create("Idle")->AddComponent<Idle>();
    for (int i = 0; i < 10; ++i)
        runtime.Frame(1 / 60.f);  // Starts and first-frame growth happen here.

    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Bench::AllocationCount();
        for (int f = 0; f < kFrames; ++f)
            runtime.Frame(1 / 60.f);
        allocations += Bench::AllocationCount() - before;
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["ns_per_behaviour_frame"] =
        benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
