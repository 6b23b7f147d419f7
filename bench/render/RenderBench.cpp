// Frame time of the renderer at 1280 x 720: a 257 x 257 terrain, 500 static props and 50 moving
// objects under a sun with fog, drawn by one camera. Reports median and p99 frame time and draw
// calls per frame. Needs a display (xvfb-run -a -s "-screen 0 1280x720x24" bench_render); LP_NUM_THREADS
// sets how many threads Mesa's software rasteriser draws with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/RandomGenerator.h"
#include "engine/reflect/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"

using namespace Engine;

namespace {

// Circles around where it started, so the renderer sees moving objects every frame.
class Orbiter : public Behaviour {
public:
    // Set by BuildScene once the object has been placed, so the orbit keeps the height the object
    // was given.
    Vector3 centre{0};
    float radius = 3.f;
    float phase = 0.f;
    void Update() override {
        // 1.5 rad/s makes a lap of about 4.2 seconds. The angle comes from the game clock and not
        // from a running sum, so a given time gives the same pose.
        const float a = phase + static_cast<float>(Time::time) * 1.5f;
        transform()->SetPositionAndRotation(centre + Vector3(std::cos(a), 0.f, std::sin(a)) * radius,
                                            Quat::Euler(0.f, glm::degrees(a), 0.f));
    }
};

std::shared_ptr<Material> Flat(Vector4 color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
}

void BuildScene(RandomGenerator& random, bool withTerrain, bool withProps) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(40, -30, 0));
    sun->AddComponent<Light>();
    GameObject::Create("Settings")->AddComponent<RenderSettings>();

    GameObject* ground = GameObject::Create("Ground");
    // Half of the 256 m size, which centres the terrain on the origin.
    ground->transform()->SetPosition(Vector3(-128, 0, -128));
    auto* terrain = ground->AddComponent<Terrain>();
    auto data = std::make_shared<TerrainData>();
    // Samples lie 1 m apart, and the heights set below run from 0.25 to 0.75 of the 20 m range, so
    // from 5 to 15 m.
    data->SetResolution(257, Vector3(256, 20, 256));
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x)
            data->SetHeight(x, z,
                            0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.05f) *
                                       std::cos(static_cast<float>(z) * 0.04f));
    data->SetAlphamapSize(128, 2);
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x) {
            // A checkerboard of squares 16 texels wide, eight to a side. At x = 16, z = 0 the sum
            // is 1, which is odd, so layer 0 takes the full weight. The two weights add up to 1 at
            // each texel.
            const float w = (x / 16 + z / 16) % 2 ? 1.f : 0.f;
            data->SetAlpha(x, z, 0, w);
            data->SetAlpha(x, z, 1, 1.f - w);
        }
    // With the terrain switched off the component still exists and gets its layers, but has no
    // height data.
    if (withTerrain)
        terrain->terrainData = data;
    std::string error;
    // Layers are matched to the alphamap by position: this one is index 0 and the sand below is
    // index 1.
    terrain->layers.push_back({"Grass",
                               RenderAssets::GenerateTexture(Json{{"generate", "noise"}, {"seed", 1}}, error),
                               Vector4(0.4f, 0.6f, 0.3f, 1), 8.f});
    terrain->layers.push_back({"Sand", nullptr, Vector4(0.85f, 0.78f, 0.55f, 1), 8.f});

    const std::shared_ptr<Mesh> meshes[] = {MeshPrimitives::Cube(), MeshPrimitives::Sphere(7, true),
                                            MeshPrimitives::Cylinder(6, true),
                                            MeshPrimitives::Sphere(16, false)};
    const std::shared_ptr<Material> materials[] = {
        Flat({0.42f, 0.29f, 0.19f, 1}), Flat({0.22f, 0.47f, 0.24f, 1}), Flat({0.56f, 0.54f, 0.5f, 1}),
        Flat({0.62f, 0.45f, 0.3f, 1}), Flat({0.95f, 0.66f, 0.2f, 1})};
    // The first 500 are static and the last 50 get an Orbiter.
    for (int i = 0; i < (withProps ? 550 : 0); ++i) {
        GameObject* go = GameObject::Create(i < 500 ? "Prop" : "Mover");
        const Vector3 p(random.Range(-120.f, 120.f), 0.f, random.Range(-120.f, 120.f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = meshes[i % 4];
        // The mesh changes with each object and the material after every four, so 20 objects in a
        // row cover all pairs of 4 meshes and 5 materials. Object 7 gets mesh 3 and material 1.
        r->materials.push_back(materials[(i / 4) % 5]);
        const float s = random.Range(1.f, 3.f);
        go->transform()->SetLocalScale(Vector3(s, s * random.Range(1.f, 2.f), s));
        go->transform()->SetPosition(p + Vector3(0, terrain->SampleHeight(p) + s * 0.5f, 0));
        if (i >= 500) {
            auto* o = go->AddComponent<Orbiter>();
            o->centre = go->transform()->position();
            // A random phase over nearly a full turn keeps the movers from circling in step.
            o->phase = random.Range(0.f, 6.28f);
        }
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(Vector3(0, 25, -110));
    cam->transform()->SetEulerAngles(Vector3(12, 0, 0));
    // The farthest terrain corner is about 270 m from the camera on the ground plan, so nothing of
    // the terrain is lost to the far plane.
    cam->AddComponent<Camera>()->farClipPlane = 400;
}

void BM_RenderFrame(benchmark::State& state) {
    RendererConfig config;
    // With vsync on, frames would wait for the display and the times would show its refresh rate.
    config.vsync = false;
    std::string error;
    auto renderer = Renderer::Create(config, error);
    if (!renderer) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    // The clock starts over for each run, and with the fixed seed below this puts the movers on
    // the same path each time.
    Time::Reset();
    Runtime runtime;
    runtime.AddModule(renderer.get());
    RandomGenerator random(42);
    // Argument 2, for example, fails the first test and passes the second: props without terrain.
    BuildScene(random, state.range(0) & 1, state.range(0) & 2);
    for (int i = 0; i < 30; ++i)
        runtime.Frame(1.f / 60.f);  // Uploads and warm caches.

    std::vector<double> ms;
    // Room for 100,000 frames, so the list does not reallocate between frames in a run up to that
    // length.
    ms.reserve(100000);
    for (auto _ : state) {
        // Each frame is timed here as well because percentiles need the single times, not the
        // average over all iterations.
        const auto t0 = std::chrono::steady_clock::now();
        runtime.Frame(1.f / 60.f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    // 200 frames give index 198. The upper bound keeps the index inside the list whatever its
    // length.
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["median_fps"] = 1000.0 / median;
    // The figures from here on are those of the renderer after the last frame, not averages over
    // the run.
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
    state.counters["visible"] = renderer->stats().visibleObjects;
    state.counters["culled"] = renderer->stats().culledObjects;
    // QUORVANE_BENCH_SHOT=/tmp/bench_ writes /tmp/bench_3.png and so on, to check the look after a change.
    if (const char* shot = std::getenv("QUORVANE_BENCH_SHOT")) {
        if (!renderer->SaveScreenshot(shot + std::to_string(state.range(0)) + ".png", error))
            state.SkipWithError(error.c_str());
    }
    // The runtime was given a plain pointer, so the renderer is taken out while both objects still
    // exist.
    runtime.RemoveModule(renderer.get());
}

}  // namespace

// Argument bits: 1 terrain, 2 props; 3 is the full scene, the others show where the time goes.
BENCHMARK(BM_RenderFrame)
    ->Arg(3)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
BENCHMARK_MAIN();
