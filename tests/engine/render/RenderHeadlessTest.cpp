// The renderer's GL-free parts: culling and batching, cameras, particles, terrain, decals, scene
// fields and the headless backend.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainHorizon.h"

using namespace Engine;

namespace {

// The clock, the screen size and the registry are shared by the whole process, so they are set
// again before each test. The Runtime is a member, and gtest builds a new fixture per test, so no
// test sees another's. The 1280 × 720 screen puts its centre at (640, 360), the point the camera
// test measures from.
class RenderHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::SetSize(1280, 720);
        RegisterRenderComponents(Registry::Global());
    }
    // Mesh and material come in as shared pointers so that several boxes can hold the same two
    // objects. Batching depends on that: boxes given separate but equal meshes would not test it.
    MeshRenderer* Box(Vector3 p, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(p);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->materials.push_back(std::move(m));
        return r;
    }
    Camera* MakeCamera() { return GameObject::Create("Camera")->AddComponent<Camera>(); }
    Runtime runtime;
};

// The camera stands at the origin looking along +Z. A screen point carries its distance along the
// view in z, 10 here, and that is what lets ScreenToWorldPoint undo the projection below.
TEST_F(RenderHeadlessTest, CameraIsLeftHandedWithPlusXOnTheRight) {
    Camera* cam = MakeCamera();
    const Vector3 right = cam->WorldToScreenPoint(Vector3(2, 0, 10));
    const Vector3 up = cam->WorldToScreenPoint(Vector3(0, 2, 10));
    EXPECT_GT(right.x, 640.f);
    EXPECT_NEAR(right.y, 360.f, 1e-3f);
    EXPECT_GT(up.y, 360.f) << "screen y grows upwards";
    EXPECT_NEAR(right.z, 10.f, 1e-4f);
    const Vector3 back = cam->ScreenToWorldPoint(right);
    EXPECT_NEAR(back.x, 2.f, 1e-3f);
    EXPECT_NEAR(back.z, 10.f, 1e-3f);
    cam->transform()->SetEulerAngles(Vector3(0, 90, 0));  // Now looking along +X: +Z is on the left.
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(10, 0, 2)).x, 640.f);
}

TEST_F(RenderHeadlessTest, DrawListCullsAndBatchesByMeshAndMaterial) {
    Camera* cam = MakeCamera();
    auto cube = MeshPrimitives::Cube();
    auto stone = std::make_shared<Material>(), glass = std::make_shared<Material>();
    glass->blend = Material::Blend::Alpha;
    // Spreads the hundred cubes over x from -5 to 4 and z from 20 to 29, all inside the view, so
    // that none of them adds to the culled count.
    for (int i = 0; i < 100; ++i)
        Box(Vector3(static_cast<float>(i % 10) - 5, 0, 20 + static_cast<float>(i / 10)), cube, stone);
    Box(Vector3(0, 0, -20), cube, stone);                         // Behind the camera.
    Box(Vector3(0, 0, 2000), cube, stone);                        // Beyond the far plane.
    Box(Vector3(0, 0, 5), cube, stone)->gameObject()->layer = 9;  // Masked out below.
    MeshRenderer* near = Box(Vector3(0, 0, 8), cube, glass);
    MeshRenderer* far = Box(Vector3(0, 0, 12), cube, glass);
    Box(Vector3(1, 0, 6), MeshPrimitives::Sphere(), stone);

    cam->cullingMask = ~(1 << 9);
    DrawList list;
    // The arguments are the view-projection matrix, the eye position, the layer mask and the
    // pixels per radian that the terrain test below uses to choose levels of detail.
    list.Build(cam->projectionMatrix() * cam->worldToCameraMatrix(), Vector3(0), cam->cullingMask, 600.f);
    ASSERT_EQ(list.opaque.size(), 2u) << "one batch per mesh of the shared material";
    int instances = 0;
    for (const auto& b : list.opaque)
        instances += b.count;
    // The 100 stone cubes and the sphere. The cubes behind the camera and beyond the far plane are
    // the two culled objects; the one on layer 9 is masked out and counts in neither number.
    EXPECT_EQ(instances, 101);
    EXPECT_EQ(list.culledObjects, 2);
    // Transparent objects are drawn from far to near so that blending comes out right. The two
    // glass cubes are next to each other in that order and share mesh and material, so one draw of
    // two instances is enough.
    ASSERT_EQ(list.transparent.size(), 1u) << "neighbours in depth order still share a draw";
    ASSERT_EQ(list.transparent[0].count, 2);
    // A batch refers to a run of list.matrices by its first index. Column 3 of a matrix is its
    // translation, so the z read here is the cube's place in the world: 12, then 8.
    const auto first = static_cast<size_t>(list.transparent[0].firstMatrix);
    EXPECT_EQ(list.matrices[first][3].z, 12.f) << "far glass first";
    EXPECT_EQ(list.matrices[first + 1][3].z, 8.f);

    // Two separate switches are tried, one on the component and one on its object. The same list
    // is built again with mask -1, which has every layer bit set, so an empty result also shows
    // that Build drops the batches of the previous call.
    near->SetEnabled(false);
    far->gameObject()->SetActive(false);
    list.Build(cam->projectionMatrix() * cam->worldToCameraMatrix(), Vector3(0), -1, 600.f);
    EXPECT_TRUE(list.transparent.empty()) << "disabled renderers and inactive objects are not drawn";
}

TEST_F(RenderHeadlessTest, ParticlesBurstLiveAndEndDeterministically) {
    // A one-shot of 1 s that emits by bursts alone: 8 particles at 0 s and 4 at 0.25 s, each
    // living 0.5 s. With the rate at 0 the counts below can be worked out exactly. Speed is
    // randomised, so two systems agree only if they draw the same numbers from the same seed.
    auto make = [](uint32_t seed) {
        auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        ps->seed = seed;
        ps->loop = false;
        ps->duration = 1;
        ps->emissionRate = 0;
        ps->startLifetime = 0.5f;
        ps->startSpeedRandomness = 0.5f;
        ps->gravityModifier = 1;
        ps->bursts = {{0.f, 8}, {0.25f, 4}};
        ps->playOnAwake = false;
        return ps;
    };
    ParticleSystem* a = make(5);
    ParticleSystem* b = make(5);
    a->Play();
    b->Play();
    EXPECT_EQ(a->particleCount(), 8) << "a burst at 0 leaves with Play";
    a->Simulate(0.3f);
    b->Simulate(0.3f);
    EXPECT_EQ(a->particleCount(), 12);
    EXPECT_EQ(a->particles()[3].position, b->particles()[3].position) << "same seed, same particles";
    EXPECT_LT(a->particles()[0].velocity.y, 5.f) << "gravity pulls";
    // Now at 0.6 s: the first eight are past their 0.5 s, while the four from 0.25 s are 0.35 s
    // old. The system still counts as playing because its 1 s has not run out.
    a->Simulate(0.3f);
    EXPECT_EQ(a->particleCount(), 4) << "the first burst has died";
    EXPECT_TRUE(a->isPlaying());
    // At 1.1 s the duration is over and the last particles died at 0.75 s. Both must hold before
    // isPlaying turns false.
    a->Simulate(0.5f);
    EXPECT_FALSE(a->isEmitting());
    EXPECT_FALSE(a->isPlaying()) << "a one-shot stops once its particles are gone";

    // This system was left at 0.3 s, so both bursts are alive. A plain Stop keeps them; passing
    // true removes them at once.
    b->Stop();
    EXPECT_EQ(b->particleCount(), 12) << "Stop lets live particles finish";
    b->Stop(true);
    EXPECT_EQ(b->particleCount(), 0);
    // The cap holds for emission by hand too: of the ten asked for, three appear, and the system
    // need not be playing for that.
    b->maxParticles = 3;
    b->Emit(10);
    EXPECT_EQ(b->particleCount(), 3);
}

TEST_F(RenderHeadlessTest, ParticlesPlayOnTheirFirstFrameUnlessSwitchedOffOnWaking) {
    auto* on = GameObject::Create("On")->AddComponent<ParticleSystem>();
    auto* off = GameObject::Create("Off")->AddComponent<ParticleSystem>();
    // Set after AddComponent but before the first frame, and still in time: the decision to start
    // is taken no earlier than that frame.
    off->playOnAwake = false;  // What the muzzle flash does when it wakes.
    on->colorOverLifetime = {Vector4(1, 1, 1, 1), Vector4(1, 0, 0, 0)};
    runtime.Frame(0.1f);
    EXPECT_TRUE(on->isPlaying());
    EXPECT_EQ(on->particleCount(), 1) << "10 per second over 0.1 s";
    EXPECT_FALSE(off->isPlaying());
    // A particle made by hand, halfway through its life (1 of 2 s), so its colour is the midpoint
    // of white and transparent red: (1, 0.5, 0.5, 0.5).
    ParticleSystem::Particle p;
    p.lifetime = 2;
    p.age = 1;
    EXPECT_EQ(on->ColorOf(p), Vector4(1, 0.5f, 0.5f, 0.5f));
}

TEST_F(RenderHeadlessTest, TerrainSamplesWorldHeightsAndBuildsCulledChunks) {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition(Vector3(-10, 2, -10));
    auto* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = std::make_shared<TerrainData>();
    // 65 samples span 64 m, so samples are 1 m apart. Heights are stored as fractions of the 10 m
    // size, and the loop below makes a ramp from 0 at x = 0 to 1 at x = 64.
    terrain->terrainData->SetResolution(65, Vector3(64, 10, 64));
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
            terrain->terrainData->SetHeight(x, z, static_cast<float>(x) / 64.f);
    // SampleHeight takes a world position and returns a world height: x = -10 is the ground's own
    // edge, where the ramp is 0, which leaves the object's y of 2.
    EXPECT_NEAR(terrain->SampleHeight(Vector3(-10, 0, 0)), 2.f, 1e-4f);
    // World x 22.5 is 32.5 m into the ground, halfway between two samples: 2 + 10 × 32.5 / 64 is
    // about 7.08.
    EXPECT_NEAR(terrain->SampleHeight(Vector3(22.5f, 0, 0)), 2.f + 10.f * 32.5f / 64.f, 1e-3f)
        << "between samples";
    EXPECT_NEAR(terrain->SampleHeight(Vector3(500, 0, 0)), 12.f, 1e-4f) << "edges clamp";
    const TerrainGeometry& g = terrain->geometry();
    // The 64 × 64 cells split into chunks of 32 × 32, hence 2 × 2. Level 0 is the finest, so a
    // higher index must have fewer triangles.
    ASSERT_EQ(g.chunks.size(), 4u);
    EXPECT_LT(g.chunks[0].lods[2]->triangleCount(), g.chunks[0].lods[0]->triangleCount());
    EXPECT_EQ(g.material->mainTexture->width, terrain->basemapResolution);
}

// Half the ground flat, half ridged with a 1 m bump on every other sample column, seen from 200 m up.
TEST_F(RenderHeadlessTest, TerrainChunksDrawTheCoarsestLevelThatStaysUnderThePixelBudget) {
    auto* terrain = GameObject::Create("Ground")->AddComponent<Terrain>();
    terrain->terrainData = std::make_shared<TerrainData>();
    terrain->terrainData->SetResolution(129, Vector3(128, 10, 128));
    // Odd columns past x = 64 stand at 0.1 × 10 m = 1 m, even ones at 0. A level that keeps even
    // columns alone sees flat ground and strays by the full metre. Column 64 is flat, so the
    // chunks on its left have no error at all.
    for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x)
            terrain->terrainData->SetHeight(x, z, x > 64 && x % 2 ? 0.1f : 0.f);
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(64, 200, 64));
    cam->transform()->SetEulerAngles(Vector3(90, 0, 0));
    const TerrainGeometry& g = terrain->geometry();
    constexpr int kCoarsest = TerrainGeometry::kLodCount - 1;
    for (const TerrainGeometry::Chunk& c : g.chunks) {
        // Chunks are 32 m wide with centres at x = 16, 48, 80 and 112, so the comparison splits
        // the sixteen into eight flat and eight ridged ones.
        const bool ridged = c.bounds.center.x > 64;
        EXPECT_EQ(c.errors[0], 0.f);
        EXPECT_NEAR(c.errors[kCoarsest], ridged ? 1.f : 0.f, 1e-4f);
        // Skirts hang from a chunk's border to hide the cracks that open where a neighbour is
        // drawn at another level. They must reach deeper than the level's own error; for a flat
        // chunk, with error 0, that still asks for a skirt below the ground.
        for (int lod = 0; lod <= kCoarsest; ++lod) {
            float lowest = 1e9f;
            for (const Vector3& v : c.lods[lod]->vertices)
                lowest = std::min(lowest, v.y);
            EXPECT_LT(lowest, -c.errors[lod]) << "skirts at level " << lod << " reach below what it strays";
        }
        const std::vector<uint32_t>& tris = c.lods[0]->GetTriangles(0);
        for (size_t t = 0; t < tris.size(); t += 3) {
            const Vector3 a = c.lods[0]->vertices[tris[t]], b = c.lods[0]->vertices[tris[t + 1]],
                          d = c.lods[0]->vertices[tris[t + 2]];
            const Vector3 face = glm::normalize(glm::cross(b - a, d - a));
            // The first 32 × 32 cells × 2 triangles × 3 corners = 6144 indices are the ground.
            // Skirt triangles stand upright, so the upward test would not hold for them.
            if (t < 32 * 32 * 6) {
                ASSERT_GT(face.y, 0.f) << "the ground's faces wind upwards (skirts come after them)";
            }
            // Neighbouring faces of the ridges tilt differently, so a corner shared between them
            // could match one face at most. The check therefore fails if vertices are merged to
            // save memory.
            for (size_t k = 0; k < 3; ++k)
                ASSERT_NEAR(glm::dot(c.lods[0]->normals[tris[t + k]], face), 1.f, 1e-4f)
                    << "every corner carries its face's normal, so light per corner shows the facets";
        }
    }

    // Level drawn per chunk, flat chunks first, for a budget of 1.5 pixels.
    auto levels = [&](float pixelsPerRadian) {
        DrawList list;
        list.Build(cam->projectionMatrix() * cam->worldToCameraMatrix(), cam->transform()->position(), -1,
                   pixelsPerRadian);
        std::vector<int> flat, ridged;
        // A batch holds the address of the chunk's own mesh pointer, so comparing addresses tells
        // both the chunk and the level. This works as long as g stays the geometry being drawn; a
        // rebuilt one would match nothing and fail the count below.
        for (const DrawList::Batch& b : list.opaque)
            for (const TerrainGeometry::Chunk& c : g.chunks)
                for (int lod = 0; lod < TerrainGeometry::kLodCount; ++lod)
                    if (b.mesh == &c.lods[lod])
                        (c.bounds.center.x > 64 ? ridged : flat).push_back(lod);
        EXPECT_EQ(flat.size() + ridged.size(), g.chunks.size()) << "every chunk is in view";
        flat.insert(flat.end(), ridged.begin(), ridged.end());
        return flat;
    };
    const std::vector<int> coarse(16, kCoarsest);
    std::vector<int> mixed(8, kCoarsest);
    mixed.insert(mixed.end(), 8, 0);
    // The error in pixels is error / distance × pixels per radian: 1 / 200 × 600 = 3, over the
    // budget of 1.5. At 60 pixels per radian it is 0.3. Flat chunks have error 0 and take the
    // coarsest level in both cases.
    EXPECT_EQ(levels(600.f), mixed) << "a 1 m error shows as 3 pixels from 200 m: ridges in full";
    EXPECT_EQ(levels(60.f), coarse) << "on a small screen it is under the budget";
    // A budget of 0 is a case of its own. By comparison alone a flat chunk's error of 0 would
    // still fit and give the coarsest level; here even those chunks must come out at level 0.
    terrain->lodPixelError = 0;
    EXPECT_EQ(levels(60.f), std::vector<int>(16, 0)) << "no budget: every chunk in full";
}

TEST_F(RenderHeadlessTest, DecalCopiesOwnTheirCornersAndColour) {
    // The template is held outside the running scene, and release() hands its ownership to this
    // test, which is why it is deleted at the end.
    GameObject* original = Runtime::CreateDetached("Hole").release();
    auto* decal = original->AddComponent<Decal>();
    decal->mesh = MeshPrimitives::DecalQuad();
    decal->materials.push_back(std::make_shared<Material>());
    GameObject* a = Instantiate(original);
    GameObject* b = Instantiate(original);
    auto* da = a->GetComponent<Decal>();
    auto* db = b->GetComponent<Decal>();
    // Both copies start from the same quad and material. The writes to one copy must go to a mesh
    // and a material of its own, or every bullet hole would change with the newest one.
    da->SetTextureCoordinates({0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f});
    da->material()->color.a = 0.25f;
    EXPECT_EQ(db->mesh->uv[1], Vector2(1, 0));
    EXPECT_EQ(db->material()->color.a, 1.f);
    EXPECT_TRUE(da->isDecal());
    delete original;
}

TEST_F(RenderHeadlessTest, SceneFieldsShareEqualAssetsAndReportBadOnes) {
    AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(R"([{"primitive": "cube"}, {"primitive": "cube"}, {"primitive": "teapot"},
        {"color": [1, 0, 0], "blend": "alpha"}, {"color": [1, 0, 0], "blend": "alpha"}, {"blend": "glow"},
        {"texture": "textures/missing.png"}, {"texture": {"generate": "checker", "size": 8}}])",
                          "fields.json", error));
    // Stands in for the scene loader's context. It collects the error texts so they can be
    // counted; the two lookups of other objects do nothing, as no field here refers to one.
    struct Ctx : LoadContext {
        std::vector<std::string> errors;
        void Error(const Json&, std::string_view what) override { errors.emplace_back(what); }
        void ResolveObjectLater(const Json&, std::string, std::function<bool(GameObject*)>) override {}
        GameObject* LoadTemplate(const Json&, const std::string&) override { return nullptr; }
    } ctx;
    const Json& j = doc.root();
    std::shared_ptr<Mesh> m1, m2, m3;
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Mesh>>::Load(m1, j[0], ctx));
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Mesh>>::Load(m2, j[1], ctx));
    // Compares pointers, not contents: batching needs the very same object, and equal JSON has to
    // lead to it.
    EXPECT_EQ(m1, m2) << "one cube for every renderer that asks";
    EXPECT_FALSE(FieldCodec<std::shared_ptr<Mesh>>::Load(m3, j[2], ctx));
    std::shared_ptr<Material> a, b, c, d, e;
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Material>>::Load(a, j[3], ctx));
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Material>>::Load(b, j[4], ctx));
    EXPECT_EQ(a, b) << "equal inline materials batch as one";
    EXPECT_EQ(a->blend, Material::Blend::Alpha);
    // The JSON gives three components; the missing alpha becomes 1.
    EXPECT_EQ(a->color, Vector4(1, 0, 0, 1));
    EXPECT_FALSE(FieldCodec<std::shared_ptr<Material>>::Load(c, j[5], ctx));
    {
        // A missing texture is no reason to refuse the scene: it is logged and drawn magenta.
        Log::Capture log;
        EXPECT_TRUE(FieldCodec<std::shared_ptr<Material>>::Load(d, j[6], ctx));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "textures/missing.png"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "drawn magenta"));
        ASSERT_TRUE(d && d->mainTexture);
        EXPECT_EQ(d->mainTexture->pixels[0], 255);
        EXPECT_EQ(d->mainTexture->pixels[1], 0);
        EXPECT_EQ(d->mainTexture->pixels[2], 255);
    }
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Material>>::Load(e, j[7], ctx));
    // Two errors from eight entries: the teapot and the unknown blend. The missing texture went to
    // the log instead, so it does not count here.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("teapot"), std::string::npos);
    EXPECT_NE(ctx.errors[1].find("blend"), std::string::npos);

    // So is a model that only lends a renderer its shape: the renderer draws nothing.
    Log::Capture log;
    // The loader is set for the whole process, so it is put back to null at the end of the test.
    // This one fails every time and gives a reason.
    RenderAssets::SetMeshLoader([](const std::string&, std::string& why) -> std::shared_ptr<Mesh> {
        why = "cannot be read";
        return nullptr;
    });
    std::shared_ptr<Mesh> missing;
    ASSERT_TRUE(doc.Parse(R"("models/missing.gltf")", "fields.json", error));
    EXPECT_TRUE(FieldCodec<std::shared_ptr<Mesh>>::Load(missing, doc.root(), ctx));
    // A failed model yields an empty mesh, not a null pointer, and Load still returns true, so the
    // scene goes on loading.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->vertices.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "models/missing.gltf"));
    RenderAssets::SetMeshLoader(nullptr);
}

TEST_F(RenderHeadlessTest, PrimitivesFaceOutwardWithClockwiseFronts) {
    for (const auto& mesh :
         {MeshPrimitives::Cube(), MeshPrimitives::Sphere(8, true), MeshPrimitives::Cylinder(6),
          MeshPrimitives::Capsule(8), MeshPrimitives::Plane(4, 2), MeshPrimitives::DecalQuad()}) {
        const auto& t = mesh->GetTriangles(0);
        ASSERT_FALSE(t.empty()) << mesh->name;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = mesh->vertices[t[i]], b = mesh->vertices[t[i + 1]],
                          c = mesh->vertices[t[i + 2]];
            // Left unnormalised, as just the sign of the dot product matters. A triangle without
            // area gives a zero vector and fails the strict comparison, so degenerate triangles
            // are caught too.
            const Vector3 face = glm::cross(b - a, c - a);
            // The closed shapes are convex and centred on the origin, so the vector from there to
            // a triangle's middle points outwards. The two flat ones need a fixed direction.
            const Vector3 centre = (a + b + c) / 3.f;
            // Outward from the middle (the plane and the decal face up and forward).
            const Vector3 out = mesh->name == "Plane"       ? Vector3(0, 1, 0)
                                : mesh->name == "DecalQuad" ? Vector3(0, 0, 1)
                                                            : centre;
            ASSERT_GT(glm::dot(face, out), 0.f) << mesh->name << " triangle " << i / 3;
        }
    }
}

TEST_F(RenderHeadlessTest, HeadlessRendererRunsFramesAndDrawsNothing) {
    RendererConfig config;
    config.headless = true;
    config.width = 800;
    config.height = 600;
    std::string error;
    auto renderer = Renderer::Create(config, error);
    ASSERT_NE(renderer, nullptr) << error;
    // Creating the renderer has already replaced the fixture's 1280 × 720 with the configured
    // size. The renderer is a local while the Runtime belongs to the fixture and outlives it, so
    // the module must be removed before the test ends.
    runtime.AddModule(renderer.get());
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    MakeCamera();
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    for (int i = 0; i < 30; ++i)
        runtime.Frame(1.f / 60.f);
    EXPECT_GT(ps->particleCount(), 0) << "particles move without a window";
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_FALSE(renderer->SaveScreenshot("headless.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
    runtime.RemoveModule(renderer.get());
}

}  // namespace

// A 10 m ridge 28 m long across a flat ground, seen from 1.7 m up in front of it: what stands
// wholly behind the ridge is left out, what peeks over it or stands aside is drawn.
TEST_F(RenderHeadlessTest, TheGroundsSkylineHidesWhatStandsBehindAHill) {
    auto* terrain = GameObject::Create("Ground")->AddComponent<Terrain>();
    terrain->terrainData = std::make_shared<TerrainData>();
    terrain->terrainData->SetResolution(129, Vector3(128, 10, 128));
    // Samples are 1 m apart, so the ridge covers x 40 to 44 and z 50 to 78 at the full 10 m.
    for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x)
            terrain->terrainData->SetHeight(x, z, x >= 40 && x <= 44 && z >= 50 && z <= 78 ? 1.f : 0.f);
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(Vector3(20, 1.7f, 64));
    eye->transform()->SetEulerAngles(Vector3(0, 90, 0));  // Looking along +x, at the ridge.
    auto* cam = eye->AddComponent<Camera>();
    const Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();

    TerrainHorizon horizon;
    horizon.Build(*terrain, eye->transform()->position(), viewProj);
    ASSERT_TRUE(horizon.IsBuilt());
    struct Case {
        const char* what;
        Vector3 min, max;
        bool hidden;
    };
    // Seen from 1.7 m, the crest's far edge is 24 m away and rises at 8.3 / 24, about 0.35. The 6
    // m tree 60 m away rises at 4.3 / 60, about 0.07, and is hidden; the 25 m one rises at 23.3 /
    // 60, about 0.39, and shows. A box must lie under the skyline over its whole width, so one
    // that reaches past the ridge's end is drawn.
    const Case cases[] = {
        {"a tree behind the ridge", {80, 0, 60}, {84, 6, 64}, true},
        {"a tree far behind it", {120, 0, 50}, {124, 8, 54}, true},
        {"a tall tree peeking over it", {80, 0, 60}, {84, 25, 64}, false},
        {"a tree in front of it", {30, 0, 62}, {32, 6, 66}, false},
        {"a tree beside its end", {70, 0, 110}, {74, 6, 114}, false},
        {"a box astride the line past its end", {60, 0, 70}, {64, 6, 100}, false},
        {"a box around the eye", {18, 0, 62}, {22, 3, 66}, false},
        {"a box behind the eye", {2, 0, 60}, {4, 1, 64}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(horizon.Hides(Bounds::FromMinMax(c.min, c.max)), c.hidden) << c.what;

    // Rays dipping more steeply than the ground's edge 20 m behind, at the eye's 1.7 m over the lowest
    // ground, meet the ground: the sky is not drawn there.
    const float dip = std::atan2(1.7f, 20.f) + glm::radians(1.5f);
    // The ground's nearest edge is x = 0, 20 m behind the eye. The dip is 4.86° plus 1.5°, 6.36°
    // in all, with a sine of 0.111; the reach along that ray is 20 / cos 6.36°, about 20.12 m.
    EXPECT_NEAR(horizon.GroundCoversBelow(), std::sin(dip), 1e-3f);
    EXPECT_NEAR(horizon.GroundReach(), 20.f / std::cos(dip), 1e-2f);

    // The sky's skyline: over the ridge it stands at the ridge's crest; out at the view's edge, past
    // the ridge's ends, only the far flat ground, just under the horizontal.
    std::array<float, TerrainHorizon::kSkylineBins> skyline{};
    Vector3 bins;
    horizon.Skyline(skyline, bins);
    EXPECT_NEAR(bins.x, glm::radians(90.f), 1e-3f) << "the view's centre bearing";
    EXPECT_NEAR(skyline[TerrainHorizon::kSkylineBins / 2], (10.f - 1.7f) / 24.f, 0.05f);
    // Flat ground at distance d lies at a slope of -1.7 / d, which nears 0 from below; above -0.1
    // means it was met more than 17 m away.
    EXPECT_LT(skyline[2], 0.f);
    EXPECT_GT(skyline[2], -0.1f);
    EXPECT_LT(skyline[0], -1e8f) << "the outermost bins have no neighbour outside the view";

    // The draw list leaves the hidden tree out and says so.
    auto mat = std::make_shared<Material>();
    // One box inside the volume of the first hidden case, with a material of its own so that its
    // batch can be recognised below.
    Box(Vector3(82, 1, 62), MeshPrimitives::Cube(), mat);
    DrawList list;
    list.Build(viewProj, eye->transform()->position(), -1, 600.f);
    EXPECT_GE(list.hiddenByHills, 1);
    for (const DrawList::Batch& b : list.opaque)
        EXPECT_NE(b.material, mat.get()) << "the box behind the ridge is not drawn";

    // A camera that draws no ground builds no skyline and hides nothing.
    terrain->gameObject()->layer = 3;
    // Mask 1 covers layer 0 alone, so the ground on layer 3 is not drawn. Ground that cannot be
    // seen must not hide things that can.
    list.Build(viewProj, eye->transform()->position(), 1, 600.f);
    EXPECT_FALSE(list.horizon().IsBuilt());
}
