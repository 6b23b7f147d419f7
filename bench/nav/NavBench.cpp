// Navigation costs: baking a level-sized terrain, one path query, and one crowd step for herds of
// 30, 100 and 1,000 agents (with the heap allocations a steady-state step makes).
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"

#include <DetourAlloc.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/geometry/TerrainData.h"
#include "engine/math/Quat.h"
#include "engine/math/RandomGenerator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

// Detour allocates through its own hook, not operator new; count those too.
void* CountedDetourAlloc(size_t size, dtAllocHint) {
    // Counted before the malloc, so a request that fails is counted as well. The memory has to
    // come from malloc because the hook below pairs this function with std::free.
    Bench::CountAllocation();
    return std::malloc(size);
}
// The variable exists for its initialiser: it runs during static initialisation, so the hook is in
// place before a benchmark makes Detour allocate. Swapping allocators later could hand std::free a
// block that malloc did not return.
const bool g_detourHooked = [] {
    dtAllocSetCustom(CountedDetourAlloc, std::free);
    return true;
}();

using Engine::Vector3;

constexpr float kSize = 512.f;

// Rolling hills 512 x 512 m with 100 boxes (rocks, crates, ruins) scattered over them.
Engine::NavMeshBuildInput Level(int obstacles) {
    Engine::NavMeshBuildInput input;
    auto terrain = std::make_shared<Engine::TerrainData>();
    // 513 samples span 512 cells, so over 512 m the samples lie 1 m apart.
    const int res = 513;
    terrain->SetResolution(res, Vector3(kSize, 40.f, kSize));
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            const float fx = static_cast<float>(x) / 40.f, fz = static_cast<float>(z) / 55.f;
            // The waves add at most 0.17 to either side of 0.5, so heights stay between 0.33 and
            // 0.67 of the 40 m range, about 13.2 to 26.8 m.
            terrain->SetHeight(
                x, z, 0.5f + 0.12f * std::sin(fx) * std::cos(fz) + 0.05f * std::sin(fx * 3.1f + fz * 2.3f));
        }
    }
    // The terrain starts at its corner, so this offset centres it on the origin. Dropping it by 20
    // m puts the ground between about -6.8 and 6.8 m.
    input.terrains.push_back({terrain, Vector3(-kSize / 2.f, -20.f, -kSize / 2.f)});
    // The fixed seed gives the same boxes on each call, so bakes with different worker counts do
    // the same work.
    Engine::RandomGenerator random(7);
    for (int i = 0; i < obstacles; ++i) {
        const float x = random.Range(-240.f, 240.f), z = random.Range(-240.f, 240.f);
        // SampleHeight takes coordinates from the terrain's corner: a box at x = -240 samples at
        // 16. The 20 m the terrain was lowered by comes off the result to get a world height.
        const float y = terrain->SampleHeight(x + kSize / 2.f, z + kSize / 2.f) - 20.f;
        input.obstacleBoxes.push_back({Vector3(x, y + 1.f, z),
                                       Vector3(random.Range(0.5f, 4.f), 2.f, random.Range(0.5f, 4.f)),
                                       Engine::Quat::Euler(0.f, random.Range(0.f, 180.f), 0.f)});
    }
    return input;
}

const Engine::NavMeshData& LevelMesh() {
    // Baked on the first call and then shared by the path and crowd benchmarks. They call this
    // while setting up, so the bake stays out of their timings. There is no benchmark state here
    // to report a failure to, hence the abort.
    static const Engine::NavMeshData data = [] {
        Engine::NavMeshData d;
        std::string error;
        if (!Engine::NavMeshBuilder::Build(Level(100), d, error))
            std::abort();
        return d;
    }();
    return data;
}

// Argument: worker threads.
void BM_Bake512WithObstacles(benchmark::State& state) {
    const Engine::NavMeshBuildInput input = Level(100);
    const int workers = static_cast<int>(state.range(0));
    size_t tiles = 0, bytes = 0;
    for (auto _ : state) {
        // A fresh result for each iteration, so no bake starts with tiles left by the one before.
        Engine::NavMeshData data;
        std::string error;
        if (!Engine::NavMeshBuilder::Build(input, data, error, workers))
            state.SkipWithError(error.c_str());
        tiles = data.tiles.size();
        // Reset each time, so the counters describe one bake and not the sum of all iterations.
        bytes = 0;
        for (const auto& t : data.tiles)
            bytes += t.bytes.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
// Wall time is what shows the gain from more workers; the CPU time of the calling thread would
// leave out the work done on the others.
BENCHMARK(BM_Bake512WithObstacles)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PathQuery(benchmark::State& state) {
    Engine::NavMeshSystem system;
    system.Load(LevelMesh());
    Engine::RandomGenerator random(3);
    const float reach = static_cast<float>(state.range(0));
    Engine::NavMeshPath path;
    // One path object serves all queries with room for 512 corners, so growing the list does not
    // weigh on the timing.
    path.corners.reserve(512);
    for (auto _ : state) {
        const Vector3 from(random.Range(-200.f, 200.f), 0.f, random.Range(-200.f, 200.f));
        // The offset is drawn for each axis on its own, so an argument of 30 moves the target by
        // up to 30 m in x and up to 30 m in z.
        const Vector3 to = from + Vector3(random.Range(-reach, reach), 0.f, random.Range(-reach, reach));
        benchmark::DoNotOptimize(Engine::NavMesh::CalculatePath(from, to, path));
    }
    state.SetLabel(std::to_string(static_cast<int>(reach)) + " m apart at most");
}
BENCHMARK(BM_PathQuery)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

// Agents roam between random points; each reaching its point is sent to another, as the roaming
// creatures are. Only the navigation step is timed.
void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::NavMeshSystem system;
    Engine::Runtime runtime;
    system.Load(LevelMesh());
    Engine::RandomGenerator random(11);
    std::vector<Engine::NavMeshAgent*> agents;
    const auto somewhere = [&](float around) {
        return Vector3(random.Range(-around, around), 0.f, random.Range(-around, around));
    };
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Dino");
        // Starts 30 m up, above the highest ground at about 6.8 m.
        go->transform()->SetPosition(somewhere(60.f) + Vector3(0.f, 30.f, 0.f));
        auto* a = go->AddComponent<Engine::NavMeshAgent>();
        a->speed = 6.f;
        a->SetDestination(somewhere(60.f));
        agents.push_back(a);
    }
    const float dt = 1.f / 60.f;
    // One simulated second.
    for (int i = 0; i < 60; ++i)
        system.AfterUpdate(dt);  // Paths found, capacities reached.

    long long allocations = 0;
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* a : agents) {
            // An agent still on its way keeps its destination, so a timed step has to deal only
            // with the new requests of those that arrived.
            if (!a->hasPath())
                a->SetDestination(somewhere(60.f));
        }
        // Read after the new destinations are set, so allocations made by SetDestination itself
        // are left out, just as its time is.
        const long long before = Bench::AllocationCount();
        state.ResumeTiming();
        system.AfterUpdate(dt);
        allocations += Bench::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_CrowdUpdate)->Arg(30)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every agent is sent each frame to a target that keeps moving, as creatures chasing the player are:
// the path requests of the whole pack are in the timed step.
void BM_CrowdChase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::NavMeshSystem system;
    Engine::Runtime runtime;
    system.Load(LevelMesh());
    Engine::RandomGenerator random(5);
    std::vector<Engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Dino");
        go->transform()->SetPosition(Vector3(random.Range(-40.f, 40.f), 30.f, random.Range(-40.f, 40.f)));
        auto* a = go->AddComponent<Engine::NavMeshAgent>();
        a->speed = 8.f;
        agents.push_back(a);
    }
    const float dt = 1.f / 60.f;
    float clock = 0.f;
    // Warm-up and timed loop share this step and its clock, so the target carries on from where
    // the warm-up left it.
    const auto step = [&] {
        clock += dt;
        // The target circles at a radius of 10 m and 0.3 rad/s, which is 3 m/s, well below the
        // agents' speed of 8. A lap takes about 21 seconds.
        const Vector3 player(10.f * std::cos(clock * 0.3f), 0.f, 10.f * std::sin(clock * 0.3f));
        for (auto* a : agents)
            a->SetDestination(player);
        system.AfterUpdate(dt);
    };
    for (int i = 0; i < 60; ++i)
        step();
    long long allocations = 0, steps = 0;
    for (auto _ : state) {
        // Unlike in BM_CrowdUpdate, the count covers the SetDestination calls too, since they are
        // part of the step.
        const long long before = Bench::AllocationCount();
        step();
        allocations += Bench::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_CrowdChase)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
