// Physics costs the game pays every step: projectile rays over a terrain scattered with props, a step
// of resting and tumbling bodies, and the player's controller move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/geometry/TerrainData.h"
#include "engine/math/RandomGenerator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

using namespace Engine;

namespace {

// 257 samples over 256 m lie 1 m apart, so a sample index is also its position in metres. Level
// relies on this when it passes indices to Hills.
constexpr int kTerrainSamples = 257;
constexpr float kTerrainSize = 256.f;

float Hills(float x, float z) {
    // The result stays between 0 and 16 m (8 plus or minus 6 and 2). Divided by the terrain's 20 m
    // height it gives stored values from 0 to 0.8.
    return 8.f + 6.f * std::sin(x * 0.031f) * std::cos(z * 0.027f) + 2.f * std::sin(z * 0.11f);
}

// A 257 × 257 terrain over 256 m with `boxes` 2 m boxes standing on it.
struct Level {
    explicit Level(int boxes) {
        runtime.AddModule(&world);
        auto data = std::make_shared<TerrainData>();
        data->SetResolution(kTerrainSamples, Vector3(kTerrainSize, 20.f, kTerrainSize));
        for (int z = 0; z < kTerrainSamples; ++z) {
            for (int x = 0; x < kTerrainSamples; ++x)
                data->SetHeight(x, z, Hills(float(x), float(z)) / 20.f);
        }
        terrain = data;
        GameObject* t = GameObject::Create("Terrain");
        // The object is inactive while the collider is added, so the collider becomes active with
        // its terrain data already set.
        t->SetActive(false);
        t->AddComponent<TerrainCollider>()->terrainData = data;
        t->SetActive(true);
        RandomGenerator random(7);
        for (int i = 0; i < boxes; ++i) {
            // The 8 m margin keeps the whole of each box over the terrain, whichever way it is
            // turned.
            const float x = random.Range(8.f, kTerrainSize - 8.f), z = random.Range(8.f, kTerrainSize - 8.f);
            GameObject* go = GameObject::Create("Prop");
            // Half of the box's 2 m height, so its underside is level with the ground sampled at
            // its centre.
            go->transform()->SetPosition(Vector3(x, data->SampleHeight(x, z) + 1.f, z));
            go->transform()->SetEulerAngles(Vector3(0, random.Range(0.f, 360.f), 0));
            go->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
        }
        // One frame runs before the level is used, so what the first frame has to set up is not
        // timed.
        runtime.Frame(0.02f);
    }
    Runtime runtime;
    PhysicsWorld world;
    // Kept so the benchmarks can ask for the ground height when they place rays and the player.
    std::shared_ptr<TerrainData> terrain;
};

void BM_Raycast100mTerrainAnd200Boxes(benchmark::State& state) {
    Level level(200);
    RandomGenerator random(11);
    struct Ray {
        Vector3 origin, direction;
    };
    // The rays are made up front from a fixed seed, so the loop times the casts alone and each run
    // casts the same ones.
    std::vector<Ray> rays(10000);
    for (Ray& r : rays) {
        const float x = random.Range(20.f, kTerrainSize - 20.f), z = random.Range(20.f, kTerrainSize - 20.f);
        r.origin = Vector3(x, level.terrain->SampleHeight(x, z) + 1.7f, z);
        const float yaw = random.Range(0.f, 2.f * Mathf::PI);
        // The horizontal part has length 1 before normalising, so the slope runs from about 8.5
        // degrees down to 3 degrees up. Some rays meet the ground and others pass over it.
        r.direction = Vec::Normalized(Vector3(std::sin(yaw), random.Range(-0.15f, 0.05f), std::cos(yaw)));
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r.origin, r.direction, hit, 100.f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    // The rate flag multiplies the ray count by the iterations and divides by the time; inverting
    // it gives seconds per ray. An iteration of 5 ms over 10,000 rays reads as 0.5 microseconds.
    state.counters["per_ray"] = benchmark::Counter(
        double(rays.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = double(hits) / double(rays.size() * state.iterations());
}
BENCHMARK(BM_Raycast100mTerrainAnd200Boxes)->Unit(benchmark::kMillisecond);

void BM_Step100RestingAnd20Tumbling(benchmark::State& state) {
    Runtime runtime;
    PhysicsWorld world;
    GameObject* floor = GameObject::Create("Floor");
    // The floor is 1 m thick, so its top face lies at y = 0.
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(100, 1, 100);
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Resting");
        // Five rows of twenty, 4 m apart: i = 99 lands at x = 36, z = -4. The tumbling bodies
        // start at z = 25, well clear of them.
        go->transform()->SetPosition(Vector3(-40.f + 4.f * float(i % 20), 0.5f, -20.f + 4.f * float(i / 20)));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
    }
    std::vector<Rigidbody*> tumbling;
    RandomGenerator random(3);
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Tumbling");
        go->transform()->SetPosition(Vector3(-38.f + 4.f * float(i), 3.f, 25.f));
        go->AddComponent<BoxCollider>()->size = Vector3(0.6f, 0.3f, 1.f);
        tumbling.push_back(go->AddComponent<Rigidbody>());
    }
    // Four simulated seconds.
    for (int i = 0; i < 200; ++i)
        world.FixedStep(0.02f);  // The resting ones settle and sleep.
    int step = 0;
    for (auto _ : state) {
        // Every half second each tumbling body is thrown up spinning again.
        if (step++ % 25 == 0) {
            for (Rigidbody* rb : tumbling) {
                rb->SetVelocity(
                    Vector3(random.Range(-1.f, 1.f), random.Range(4.f, 6.f), random.Range(-1.f, 1.f)));
                rb->SetAngularVelocity(random.InsideUnitSphere() * 6.f);
            }
        }
        world.FixedStep(0.02f);
        // Dispatching is part of the measured cost; the settling loop above only steps.
        world.DispatchContacts();
    }
    // Taken after the last step. With 20 tumbling bodies, a value above 20 means some of the
    // resting ones were awake.
    state.counters["awake"] = world.awakeBodyCount();
}
BENCHMARK(BM_Step100RestingAnd20Tumbling)->Unit(benchmark::kMicrosecond);

void BM_CharacterControllerMove(benchmark::State& state) {
    Level level(200);
    GameObject* player = GameObject::Create("Player");
    const Vector3 start(128.f, level.terrain->SampleHeight(128.f, 128.f) + 0.2f, 128.f);
    player->transform()->SetPosition(start);
    // Inactive while the controller is set up, so it becomes active with its centre already in
    // place.
    player->SetActive(false);
    auto* cc = player->AddComponent<CharacterController>();
    cc->center = Vector3(0, 1, 0);
    player->SetActive(true);
    int i = 0;
    for (auto _ : state) {
        // Walking a 20 m circle at 4.25 m/s, pressed down as the player's controller does.
        const float a = float(i++) * 0.02f * 4.25f / 20.f;
        // Each move is 0.085 m along the circle's tangent, which turns by 0.00425 rad a step, so a
        // lap takes about 1,478 moves.
        benchmark::DoNotOptimize(
            cc->Move(Vector3(std::cos(a), 0.f, std::sin(a)) * (4.25f * 0.02f) + Vector3(0, -0.2f, 0)));
    }
    // Tells whether the last move ended on the ground, a sign that the walk did not turn into a
    // fall.
    state.counters["grounded"] = cc->isGrounded() ? 1 : 0;
}
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
