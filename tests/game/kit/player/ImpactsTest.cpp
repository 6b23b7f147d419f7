/*
 * Tests what shots and blasts leave behind: hit decals with their particles, explosion damage and
 * push, and flying debris. The surface detector links them to the ground, turning a hit into a
 * surface index by terrain layer or material, and the hit effect picks its look by that index. The
 * fixture runs a real physics world and installs a small surface table; the last test swaps this
 * for the shipped one. Many hits are filled in by hand rather than cast, and timed effects are
 * checked by counting frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Decal.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Terrain.h"
#include "game/kit/player/Debris.h"
#include "game/kit/player/Explosion.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/IDamageHandler.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/player/SurfaceDetector.h"
#include "game/kit/utils/KitUtilsComponents.h"
#include "game/kit/utils/LevelCache.h"

using namespace Gunline;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// Records every damage record it is handed.
class DamageProbe : public Engine::Behaviour, public virtual IDamageHandler {
public:
    int hits = 0;
    // Starts at a value no hit in these tests deals, so a probe that was left alone can't be
    // mistaken for one hit with 0.
    float lastAmount = -1.f;
    EDamageType lastType = EDamageType::Unknown;
    EArmorType ArmorType() const override { return EArmorType{}; }
    void SetArmorType(EArmorType) override {}
    bool isAlive() const override { return true; }
    bool isPlayer() const override { return false; }
    bool isNPC() const override { return false; }
    int SurfaceIndex() const override { return -1; }
    std::shared_ptr<DamageInfo> lastDamage() const override { return nullptr; }
    void TakeDamage(std::shared_ptr<DamageInfo> info) override {
        ++hits;
        lastAmount = info->damage;
        lastType = info->type;
    }
    static void Describe(Engine::TypeInfo<DamageProbe>&) {}
};

class ImpactsTest : public ::testing::Test {
protected:
    ImpactsTest() {
        Engine::Time::Reset();
        // A fixed seed makes the random picks, such as the atlas cells, the same on each run.
        Engine::Random::Seed(11);
        Engine::Physics::ResetSettings();
        auto& r = Engine::Registry::Global();
        Engine::RegisterPhysicsComponents(r);
        RegisterKitPlayerComponents(r);
        RegisterKitUtilsComponents(r);
        Engine::RegisterRenderComponents(r);
        r.Register<DamageProbe>("DamageProbe");
        runtime.AddModule(&world);
        LevelCache::cache.Reset();
        // Each entry holds a name, its materials and its terrain layers. Material "mud" and layers
        // "grass" and "dirt" give index 0; "stone" and "rock" give 1.
        detector.surfaces = {{"Dirt", {"mud"}, {"grass", "dirt"}}, {"Rock", {"stone"}, {"rock"}}};
        SurfaceDetector::instance = &detector;
    }
    // The static instance points into this fixture and must not outlast it.
    ~ImpactsTest() override { SurfaceDetector::Reset(); }

    static Engine::BoxCollider* Box(const char* name, Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        // The size is set while the object is inactive, so the collider is first activated with
        // its final shape.
        go->SetActive(false);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->size = size;
        go->SetActive(true);
        return box;
    }
    // A damageable unit cube whose face nearest the origin is `gap` units away along +x.
    DamageProbe* Target(float gap, bool withBody = false) {
        // The cube reaches 0.5 to either side of its centre, so centring it at gap + 0.5 puts the
        // near face at x = gap.
        Engine::BoxCollider* box = Box("Target", Vector3(gap + 0.5f, 0.f, 0.f), Vector3(1.f));
        if (withBody) {
            // Switched off again while the body is added, so that it doesn't become active before
            // its gravity is turned off.
            box->gameObject()->SetActive(false);
            body = box->gameObject()->AddComponent<Engine::Rigidbody>();
            body->useGravity = false;
            box->gameObject()->SetActive(true);
        }
        return box->gameObject()->AddComponent<DamageProbe>();
    }
    // Sits at the origin with the component's default values, on which the expected damage of 50
    // and radius of 7 rest.
    Explosion* Bomb() {
        GameObject* go = GameObject::Create("Bomb");
        return go->AddComponent<Explosion>();
    }

    Engine::Runtime runtime;
    Engine::PhysicsWorld world;
    SurfaceDetector detector;
    Engine::Rigidbody* body = nullptr;
};

TEST_F(ImpactsTest, AtlasCellStaysInsideTheUnitSquareAndCoversEveryCell) {
    auto texture = std::make_shared<Engine::Texture>();
    std::set<std::pair<float, float>> corners;
    // 64 effects share 8 cells, enough for each cell to turn up under the fixed seed.
    for (int n = 0; n < 64; ++n) {
        GameObject* go = GameObject::Create("Decal");
        auto* decal = go->AddComponent<Engine::Decal>();
        auto* effect = go->AddComponent<HitEffect>();
        effect->framesX = 4;
        effect->framesY = 2;
        effect->Configure(texture, nullptr, nullptr);
        ASSERT_TRUE(decal->mesh);
        // The bounds start inside out, low at 1 and high at 0, so the first corner replaces both.
        // This works because the coordinates lie between 0 and 1.
        Engine::Vector2 lo(1.f), hi(0.f);
        for (Engine::Vector2 uv : decal->mesh->uv) {
            EXPECT_GE(uv.x, 0.f);
            EXPECT_LE(uv.x, 1.f);
            EXPECT_GE(uv.y, 0.f);
            EXPECT_LE(uv.y, 1.f);
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }
        // One cell: a quarter wide and half high.
        EXPECT_FLOAT_EQ(hi.x - lo.x, 0.25f);
        EXPECT_FLOAT_EQ(hi.y - lo.y, 0.5f);
        // The set compares floats exactly, so a cell must give the same corner each time it is
        // picked, or the count would pass 8.
        corners.insert({lo.x, lo.y});
    }
    EXPECT_EQ(corners.size(), 8u);
}

TEST_F(ImpactsTest, TerrainLayerDecidesTheSurfaceUnlessNoneWeighsOverHalf) {
    struct Case {
        float grass, rock;
        const char* material;
        int expected;
    };
    // A mixed patch falls back to the material, and to none without a known one.
    for (const Case& c :
         {Case{0.6f, 0.4f, "stone", 0}, Case{0.3f, 0.7f, "mud", 1}, Case{0.5f, 0.5f, "stone", 1},
          Case{0.5f, 0.5f, "mud", 0}, Case{0.5f, 0.5f, "glass", -1}, Case{0.5f, 0.5f, nullptr, -1}}) {
        Engine::BoxCollider* ground = Box("Ground", Vector3(0.f), Vector3(10.f, 1.f, 10.f));
        GameObject* go = ground->gameObject();
        auto* terrain = go->AddComponent<Engine::Terrain>();
        terrain->terrainData = std::make_shared<Engine::TerrainData>();
        terrain->terrainData->SetResolution(2, Vector3(10.f, 1.f, 10.f));
        terrain->terrainData->SetAlphamapSize(2, 2);
        // The same weights go into the whole map, so it doesn't matter which cell the hit point
        // falls in.
        for (int x = 0; x < 2; ++x) {
            for (int z = 0; z < 2; ++z) {
                terrain->terrainData->SetAlpha(x, z, 0, c.grass);
                terrain->terrainData->SetAlpha(x, z, 1, c.rock);
            }
        }
        terrain->layers.resize(2);
        terrain->layers[0].name = "grass";
        terrain->layers[1].name = "rock";
        // Without a material the object gets no renderer at all, which must lead to no surface
        // rather than a failure.
        if (c.material) {
            auto* renderer = go->AddComponent<Engine::MeshRenderer>();
            renderer->materials.push_back(std::make_shared<Engine::Material>());
            renderer->materials[0]->name = c.material;
        }
        Engine::RaycastHit hit;
        // The detector needs just the collider and the point here, so no ray is cast.
        hit.collider = ground;
        hit.point = Vector3(2.f, 0.5f, 2.f);
        EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(hit), c.expected)
            << c.grass << "/" << c.rock << " " << (c.material ? c.material : "none");
        ground->isTrigger = true;
        EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(hit), -1) << "a trigger has no surface";
        Engine::Destroy(go);
        // Lets the destroyed ground go before the next case builds its own.
        runtime.Frame(1 / 60.f);
    }
}

TEST_F(ImpactsTest, HitEffectTakesTheKindsLookSticksToTheTargetAndFadesAway) {
    auto particle = [](const char* name) {
        auto t = Engine::Runtime::CreateDetached(name);
        t->AddComponent<Engine::ParticleSystem>()->startLifetime = 0.5f;
        return t;
    };
    // Each kind has two particles: the blood goes into hitParticle and the dust into hitParticle1,
    // and the last argument of SpawnHitEffect chooses between them.
    auto genericDust = particle("GenericDust"), genericBlood = particle("GenericBlood");
    auto rockDust = particle("RockDust"), rockBlood = particle("RockBlood");
    auto rockTexture = std::make_shared<Engine::Texture>();
    auto decalTemplate = Engine::Runtime::CreateDetached("Decal");
    decalTemplate->AddComponent<Engine::Decal>()->materials.push_back(std::make_shared<Engine::Material>());
    auto* effect = decalTemplate->AddComponent<HitEffect>();
    effect->lifetime = 0.5f;
    effect->generic.hitTexture = std::make_shared<Engine::Texture>();
    effect->generic.hitParticle = genericBlood->GetComponent<Engine::ParticleSystem>();
    effect->generic.hitParticle1 = genericDust->GetComponent<Engine::ParticleSystem>();
    HitEffect::SurfaceData rock;
    // Index 1 is Rock in the fixture's table, reached here through the material "stone".
    rock.index = 1;
    rock.hitTexture = rockTexture;
    rock.hitParticle = rockBlood->GetComponent<Engine::ParticleSystem>();
    rock.hitParticle1 = rockDust->GetComponent<Engine::ParticleSystem>();
    effect->surfaces.push_back(rock);

    struct Case {
        const char* material;
        bool blood;
        const char* particle;
        bool rockTexture;
    };
    // "glass" is in no surface's list, so the third case has to take the generic look.
    for (const Case& c :
         {Case{"stone", true, "RockBlood(Clone)", true}, Case{"stone", false, "RockDust(Clone)", true},
          Case{"glass", true, "GenericBlood(Clone)", false}}) {
        Engine::BoxCollider* wall = Box("Wall", Vector3(0.f), Vector3(1.f));
        auto* renderer = wall->gameObject()->AddComponent<Engine::MeshRenderer>();
        renderer->materials.push_back(std::make_shared<Engine::Material>());
        renderer->materials[0]->name = c.material;
        Engine::RaycastHit hit;
        hit.collider = wall;
        hit.transform = wall->transform();
        // The wall is a unit cube at the origin, so this point lies on its -z face and the normal
        // points straight out of it.
        hit.point = Vector3(0.f, 0.f, -0.5f);
        hit.normal = Vector3(0.f, 0.f, -1.f);
        HitEffect::SpawnHitEffect(decalTemplate.get(), hit, true, c.blood);
        // The decal hangs on the wall within the same call, before a frame has run, so it moves
        // along with what was hit.
        ASSERT_EQ(wall->transform()->childCount(), 1) << c.particle;
        Engine::Transform* decal = wall->transform()->GetChild(0);
        EXPECT_NEAR(glm::dot(decal->forward(), hit.normal), 1.f, 1e-4f);
        ASSERT_EQ(decal->childCount(), 1);
        EXPECT_EQ(decal->GetChild(0)->gameObject()->name, c.particle);
        runtime.Frame(1 / 60.f);
        Engine::Material* shown = decal->GetComponent<Engine::Decal>()->material();
        EXPECT_EQ(shown->mainTexture == rockTexture, c.rockTexture) << c.particle;
        // The raw pointer can't tell when the decal is destroyed; the reference turns false then.
        Engine::Ref<Engine::Transform> alive(decal);
        // With the frame above, 41 frames are about 0.68 s: past the lifetime of 0.5 s, when the
        // decal should be fading but not yet gone.
        for (int i = 0; i < 40; ++i)
            runtime.Frame(1 / 60.f);
        EXPECT_TRUE(alive) << "still fading after its lifetime";
        EXPECT_LT(shown->color.a, 1.f);
        // Now 121 frames, about 2 s, by which time the fade has ended and the decal has removed
        // itself.
        for (int i = 0; i < 80; ++i)
            runtime.Frame(1 / 60.f);
        EXPECT_FALSE(alive) << "gone once faded";
        Engine::Destroy(wall->gameObject());
        runtime.Frame(1 / 60.f);
    }
}

TEST_F(ImpactsTest, HitEffectWithoutTemplateLogsAndSpawnsNothing) {
    Engine::BoxCollider* wall = Box("Wall", Vector3(0.f), Vector3(1.f));
    Engine::RaycastHit hit;
    hit.collider = wall;
    hit.transform = wall->transform();
    Engine::Log::Capture log;
    // A missing template is reported in the log and the call returns without touching the wall.
    HitEffect::SpawnHitEffect(nullptr, hit, true, false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ERROR: Decal object is not setup!"));
    EXPECT_EQ(wall->transform()->childCount(), 0);
}

TEST_F(ImpactsTest, FalloffIsFullAtTheCentreAndZeroAtTheRadius) {
    // The falloff is linear: 3.5 of 7 leaves 1 - 0.5 = 0.5.
    for (auto [distance, expected] : {std::pair{0.f, 1.f}, {3.5f, 0.5f}, {7.f, 0.f}})
        EXPECT_FLOAT_EQ(Explosion::Falloff(distance, 7.f), expected) << distance;
}

TEST_F(ImpactsTest, ExplosionDamagesInSightWithFalloffAndOnlyOnce) {
    // Nearly touching the bomb: 50 * (1 - 0.01 / 7) is about 49.93, inside the tolerance.
    DamageProbe* near = Target(0.01f);
    DamageProbe* half =
        Box("Far", Vector3(0.f, 0.f, -4.f), Vector3(1.f))->gameObject()->AddComponent<DamageProbe>();
    runtime.Frame(1 / 60.f);
    Explosion* bomb = Bomb();
    // A negative delay means no delay.
    bomb->StartExplode(-1.f);
    // At once, in the same call.
    EXPECT_TRUE(bomb->exploded);
    ASSERT_EQ(near->hits, 1);
    EXPECT_NEAR(near->lastAmount, 50.f, 0.1f);
    EXPECT_EQ(near->lastType, EDamageType::Explosion);
    ASSERT_EQ(half->hits, 1);
    // Distance counts to the nearest face, 4 - 0.5 = 3.5, which gives 25. Measured to the centre
    // at 4 it would be about 21.4 and fail.
    EXPECT_NEAR(half->lastAmount, 50.f * (1.f - 3.5f / 7.f), 0.1f);
    // The `exploded` flag blocks a second blast, so the target's count stays at 1.
    bomb->StartExplode();
    EXPECT_EQ(near->hits, 1);
}

TEST_F(ImpactsTest, ExplosionBehindAWallNeitherDamagesNorPushes) {
    // The run without a wall comes first and proves that the target is in reach, so a miss in the
    // second run is the wall's doing.
    for (bool wall : {false, true}) {
        DamageProbe* target = Target(3.f, true);
        GameObject* blocker =
            wall ? Box("Wall", Vector3(1.5f, 0.f, 0.f), Vector3(0.2f, 4.f, 4.f))->gameObject() : nullptr;
        runtime.Frame(1 / 60.f);
        Bomb()->StartExplode(-1.f);
        // The push shows in the velocity after a further frame, whereas the damage is dealt within
        // the call.
        runtime.Frame(1 / 60.f);
        EXPECT_EQ(target->hits, wall ? 0 : 1) << "wall " << wall;
        EXPECT_EQ(body->velocity().x > 0.f, !wall) << "wall " << wall;
        // Target and wall have to go before the next round, which puts a new target in the same
        // place.
        Engine::Destroy(target->gameObject());
        if (blocker)
            Engine::Destroy(blocker);
        runtime.Frame(1 / 60.f);
    }
}

TEST_F(ImpactsTest, DelayedExplosionWaitsItsTime) {
    DamageProbe* target = Target(1.f);
    runtime.Frame(1 / 60.f);
    Explosion* bomb = Bomb();
    bomb->StartExplode(0.5f);
    // The delay of 0.5 s is 30 frames: 20 are too few, and 40 in all are enough.
    for (int i = 0; i < 20; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(target->hits, 0);
    for (int i = 0; i < 20; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(target->hits, 1);
}

TEST_F(ImpactsTest, DebrisFlingsLoosePiecesThenClearsThemAway) {
    GameObject* broken = GameObject::Create("Broken");
    // Kept inactive until the pieces hang on it, so that Debris starts with its children in place.
    broken->SetActive(false);
    auto* debris = broken->AddComponent<Debris>();
    debris->lifetime = 0.5f;
    debris->force = 200.f;
    Engine::Rigidbody* loose = nullptr;
    Engine::Rigidbody* pinned = nullptr;
    for (float x : {1.f, -1.f}) {
        Engine::BoxCollider* piece = Box("Piece", Vector3(x, 0.f, 0.f), Vector3(0.5f));
        piece->gameObject()->SetActive(false);
        auto* b = piece->gameObject()->AddComponent<Engine::Rigidbody>();
        b->useGravity = false;
        // The piece on the -x side is kinematic and stands for one that the blast must not move.
        b->isKinematic = x < 0.f;
        (x > 0.f ? loose : pinned) = b;
        piece->transform()->SetParent(broken->transform());
        piece->gameObject()->SetActive(true);
    }
    broken->SetActive(true);
    Engine::Ref<GameObject> alive(broken);
    for (int i = 0; i < 3; ++i)
        runtime.Frame(1 / 60.f);
    // The debris moves itself under the level cache, away from wherever it was created.
    EXPECT_EQ(broken->transform()->parent(), LevelCache::Cache());
    // The loose piece sits at x = 1, so a positive velocity means it was pushed outwards.
    EXPECT_GT(loose->velocity().x, 0.f);
    EXPECT_FLOAT_EQ(glm::length(pinned->velocity()), 0.f);
    // 32 frames in all, about 0.53 s, just past the lifetime. The loose piece has lost its
    // collider by then, while the pinned one keeps its own.
    for (int i = 0; i < 29; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(loose->GetComponent<Engine::Collider>()->enabled());
    EXPECT_TRUE(pinned->GetComponent<Engine::Collider>()->enabled());
    // 78 frames in all, 1.3 s: the debris is destroyed some time after its lifetime, not at once.
    for (int i = 0; i < 46; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_FALSE(alive);
}

TEST_F(ImpactsTest, TheShippedTableGivesEveryLevelLayerAKind) {
    Engine::AssetPaths::SetRoots({QUORVANE_ASSETS});
    Engine::SceneLoader loader{runtime};
    Engine::Resources::UnloadAll();
    // Drops the fixture's small table, so that the next query has to fetch the shipped one from
    // the assets.
    SurfaceDetector::Reset();
    ASSERT_GT(SurfaceDetector::GetCount(), 0);
    Engine::BoxCollider* ground = Box("Ground", Vector3(0.f), Vector3(10.f, 1.f, 10.f));
    auto* terrain = ground->gameObject()->AddComponent<Engine::Terrain>();
    terrain->terrainData = std::make_shared<Engine::TerrainData>();
    terrain->terrainData->SetResolution(2, Vector3(10.f, 1.f, 10.f));
    terrain->terrainData->SetAlphamapSize(2, 1);
    for (int x = 0; x < 2; ++x) {
        // One layer with full weight, above one half, so the layer decides and no material is
        // needed.
        for (int z = 0; z < 2; ++z)
            terrain->terrainData->SetAlpha(x, z, 0, 1.f);
    }
    terrain->layers.resize(1);
    Engine::RaycastHit hit;
    hit.collider = ground;
    hit.point = Vector3(2.f, 0.5f, 2.f);
    for (const char* layer : {"grass", "dirt", "rock", "sand"}) {
        // Renaming the single layer is enough to go through the names; the terrain and the hit
        // stay the same.
        terrain->layers[0].name = layer;
        EXPECT_EQ(SurfaceDetector::GetTerrainTextureNameByHit(hit), layer);
        // This name is what a layer missing from the table would come back with.
        EXPECT_NE(SurfaceDetector::GetSurfaceNameByHit(hit), "Unknown Surface") << layer;
    }
    // Leaves no loaded assets behind for the tests that follow.
    Engine::Resources::UnloadAll();
}

}  // namespace
