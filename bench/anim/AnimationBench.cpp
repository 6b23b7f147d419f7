// Sampling many animated creatures: 200 of 20 nodes each, every node with position, rotation and scale
// curves, cross-fading between two looping clips now and then. Goal: at most 0.5 ms a frame, no allocations.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"

namespace {

// Shared by the clips and the creatures, because the curve paths must name nodes that exist.
constexpr int kNodes = 20;

// A 20-node chain "N0/N1/.../N19" and a clip moving every node with 30 keys a second for `seconds`.
std::shared_ptr<Engine::AnimationClip> ChainClip(const std::string& name, float seconds, float amplitude) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = Engine::WrapMode::Loop;
    std::string path;
    // The path grows by one name each round, "N0", then "N0/N1", so every node gets curves under
    // its full path below the root.
    for (int n = 0; n < kNodes; ++n) {
        if (n > 0)
            path.push_back('/');
        path.push_back('N');
        path.append(std::to_string(n));
        std::vector<float> times;
        std::vector<Engine::Vector3> positions, scales;
        std::vector<Engine::Quaternion> rotations;
        // The end is included, so the last key sits at the clip's end: 1.2 seconds give keys 0 to
        // 36, 37 in all.
        for (int k = 0; k <= static_cast<int>(seconds * 30.f); ++k) {
            const float t = static_cast<float>(k) / 30.f;
            times.push_back(t);
            // Offsetting the phase by n keeps neighbouring nodes from moving in step. The
            // amplitude scales the height and the first angle, not the second angle or the scale.
            const float s = std::sin(t * 6.f + static_cast<float>(n));
            positions.emplace_back(0.f, 0.5f + 0.05f * s * amplitude, 0.f);
            rotations.push_back(Engine::Quat::Euler(10.f * s * amplitude, 5.f * s, 0.f));
            scales.emplace_back(1.f + 0.01f * s);
        }
        clip->AddPositionCurve(path, times, positions);
        clip->AddRotationCurve(path, times, rotations);
        clip->AddScaleCurve(path, times, scales);
    }
    return clip;
}

void BM_SampleCreatures(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::AnimationSystem animations;
    runtime.AddModule(&animations, 20);
    auto walk = ChainClip("Walk", 1.2f, 1.f);
    auto run = ChainClip("Run", 0.8f, 2.f);
    std::vector<Engine::Animation*> players;
    for (int c = 0; c < creatures; ++c) {
        Engine::GameObject* root = Engine::GameObject::Create("Raptor");
        Engine::Transform* parent = root->transform();
        // Each node becomes the parent of the next, which builds the same chain of names that
        // ChainClip writes into its paths.
        for (int n = 0; n < kNodes; ++n) {
            std::string nodeName = std::to_string(n);
            nodeName.insert(nodeName.begin(), 'N');
            Engine::GameObject* node = Engine::GameObject::Create(nodeName);
            node->transform()->SetParent(parent, false);
            parent = node->transform();
        }
        auto* a = root->AddComponent<Engine::Animation>();
        a->AddClip(walk);
        a->AddClip(run);
        // Start times are spread by 0.01 s per creature, so creature 50 begins at 0.5 s and the
        // herd doesn't sample the same keys together.
        a->Play("Walk");
        (*a)["Walk"]->time = 0.01f * static_cast<float>(c);
        players.push_back(a);
    }
    // Ten whole frames run before the measured loop, so what they allocate stays out of the count.
    for (int i = 0; i < 10; ++i)
        runtime.Frame(1 / 60.f);

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        // Read before the cross-fades, so allocations made by starting one count too.
        const long long before = Bench::AllocationCount();
        // Every second a tenth of the herd changes gait, so fades are always under way somewhere.
        for (int c = static_cast<int>(frames % 60); c < creatures; c += 60) {
            // Creature c switches when frames % 60 equals c % 60, once in 60 frames. With 200
            // creatures, frame 0 switches 0, 60, 120 and 180. A fade of 0.3 s spans about 18
            // frames at this step.
            players[static_cast<size_t>(c)]->CrossFade(
                players[static_cast<size_t>(c)]->IsPlaying("Run") ? "Walk" : "Run", 0.3f);
        }
        // Calls the animation module directly instead of running a whole frame, so the rest of the
        // frame loop stays out of the time.
        animations.AfterUpdate(1 / 60.f);
        ++frames;
        allocations += Bench::AllocationCount() - before;
    }
    // Each iteration is one frame, so this is the average over all measured frames, and a rare
    // allocation shows as a small fraction.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["nodes"] = static_cast<double>(creatures * kNodes);
}
BENCHMARK(BM_SampleCreatures)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
