/*
 * Loads the creature templates and checks both their data and how copies of them behave under
 * physics, navigation and animation. The first test reads the four dinosaur templates without
 * running a frame. Two more run a small meadow scene, where dinosaurs are hit by a ray, redirected
 * by a trigger and drawn into chasing the player. The last drops a copy of the bird into an
 * otherwise hand-built world and shoots it. The tests advance time in fixed frames, so distances
 * and intervals can be checked against exact figures.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/model/ModelImporter.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/GUI.h"
#include "game/creatures/BirdAI.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/RadarSystem_New.h"
#include "game/creatures/playdeadanim.h"
#include "game/kit/player/Health.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/KitWeaponsComponents.h"
#include "game/kit/weapons/Projectile.h"
#include "game/level/GameManager.h"
#include "game/shared/ProgressKeys.h"
#include "tests/game/creatures/CreatureWorld.h"

using CreatureTest::BittenHealth;
using Engine::Vector3;
using Quorvane::playdeadanim;

namespace {

constexpr float kDt = 1.f / 60.f;

// The game's asset folders, with physics, navigation and animation in the frame, as a level has them.
class CreatureTemplatesTest : public ::testing::Test {
protected:
    // Component types are registered before a test loads anything, since the loader has to create
    // them from the JSON. The pause flag and the kill count are static and outlive a test, so they
    // are put back here, along with the settings.
    CreatureTemplatesTest() {
        Engine::Time::Reset();
        auto& registry = Engine::Registry::Global();
        Engine::RegisterRenderComponents(registry);
        Engine::RegisterPhysicsComponents(registry);
        Engine::RegisterNavComponents(registry);
        Engine::RegisterAnimComponents(registry);
        Engine::RegisterAudioComponents(registry);
        Quorvane::RegisterCreatureComponents(registry);
        Gunline::RegisterKitPlayerComponents(registry);
        Gunline::RegisterKitWeaponComponents(registry);
        registry.Register<BittenHealth>("BittenHealth");
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS, QUORVANE_TEST_FIXTURES});
        Engine::ModelImporter::Clear();
        Engine::ModelImporter::Install();
        runtime.AddModule(&physics, 10);
        runtime.AddModule(&nav, 20);
        runtime.AddModule(&animations, 40);
        Engine::Random::Seed(5);
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        // Settings hold text, so "off" is the string "false", not a bool.
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, "false");
        Quorvane::GameManager::isPause = false;
        Quorvane::GameManager::dinoKilled = 0;
    }
    ~CreatureTemplatesTest() override { Engine::ModelImporter::Clear(); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            runtime.Frame(kDt);
    }

    // The systems are declared before the runtime, which is given pointers to them. Members are
    // destroyed in reverse, so the runtime goes first and never holds a pointer to a dead system.
    Engine::PhysicsWorld physics;
    Engine::NavMeshSystem nav;
    Engine::AnimationSystem animations;
    Engine::Runtime runtime;
    Engine::SceneLoader loader{runtime};
};

TEST_F(CreatureTemplatesTest, EverySpeciesIsATaggedAgentWithABodyAndItsClipsOnTheFirstChild) {
    // Keeps each behaviour so that species can be compared with one another after the loop.
    std::map<std::string, const playdeadanim*> species;
    for (const char* name : {"raptor", "tyrant", "triceratops", "stegosaurus"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* root = loader.LoadTemplate(std::string("templates/") + name + ".json");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->tag, "Enemy");
        EXPECT_EQ(root->layer, 9);
        const auto* dino = root->GetComponent<playdeadanim>();
        ASSERT_NE(dino, nullptr);
        // The reference must lead to the agent on the same object; one left pointing elsewhere
        // would steer the wrong creature.
        EXPECT_EQ(dino->nav.Get(), root->GetComponent<Engine::NavMeshAgent>());
        const auto* body = root->GetComponent<Engine::CapsuleCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isTrigger);
        ASSERT_NE(root->GetComponent<Engine::Rigidbody>(), nullptr);
        EXPECT_TRUE(root->GetComponent<Engine::Rigidbody>()->isKinematic);

        // Checked first because the next line takes child 0 without asking whether there is one.
        ASSERT_GT(root->transform()->childCount(), 0);
        auto* clips = root->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animation>();
        ASSERT_NE(clips, nullptr) << "the clip player sits on the first child";
        for (const char* loop : {"Walk", "Run", "Idle"})
            EXPECT_NE(clips->GetState(loop), nullptr) << loop;
        // A clip named in the behaviour's lists must also be known to the clip player under the
        // same name. A clip renamed in only one of the two places fails here.
        for (const auto* list : {&dino->attackAnim, &dino->hitAnim, &dino->deathAnim}) {
            ASSERT_FALSE(list->empty());
            for (const auto& clip : *list) {
                ASSERT_NE(clip, nullptr);
                EXPECT_NE(clips->GetState(clip->name), nullptr) << clip->name;
            }
        }
        EXPECT_GT(dino->attackDist, 0);
        EXPECT_LE(dino->attackDist, 10) << "well under the 20-unit notice range";
        // A creature that halts at its stopping distance is then still within reach of its target,
        // as with a stop at 2 and a bite at 3.
        EXPECT_LT(dino->stopDistance, dino->attackDist);
        EXPECT_GT(dino->moveSpeed, 0);
        // The chase speed is 8. Keeping roaming below it also lets the chase test below tell the
        // two apart by the agent's speed alone.
        EXPECT_LT(dino->moveSpeed, 8) << "roams slower than it chases";
        EXPECT_NE(dino->walkSnd, nullptr);
        EXPECT_NE(dino->deathSnd, nullptr);
        EXPECT_FALSE(dino->attackSnd.empty());
        EXPECT_FALSE(dino->getHitSnd.empty());
        species[name] = dino;
    }
    // Indexing the map with a missing name would insert a null pointer, which the comparisons
    // below would then follow.
    ASSERT_EQ(species.size(), 4u);
    EXPECT_LT(species["tyrant"]->moveSpeed, species["raptor"]->moveSpeed);
    EXPECT_GT(species["tyrant"]->attackDist, species["raptor"]->attackDist);
}

// What a level does with a template: drop a copy; the weapons' ray and the "end" triggers must find it.
TEST_F(CreatureTemplatesTest, ADroppedCopyIsFoundByRayCastsAndTriggers) {
    ASSERT_TRUE(loader.LoadSceneFileNow(std::string(QUORVANE_TEST_FIXTURES) + "/creatures/meadow.json"));
    Run(0.5f);
    Engine::GameObject* raptor = Engine::GameObject::Find("Raptor");
    ASSERT_NE(raptor, nullptr);
    const Vector3 at = raptor->transform()->position();
    Engine::RaycastHit hit;
    // Starts 10 units above the animal and reaches 20 down, so it passes through the body from
    // above. No layer mask is given; the tag check shows that the first thing struck was an enemy.
    ASSERT_TRUE(Engine::Physics::Raycast(at + Vector3(0.f, 10.f, 0.f), Vector3(0.f, -1.f, 0.f), hit, 20.f));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_TRUE(hit.collider->CompareTag("Enemy"));
    // The collider must lead up to this raptor's own behaviour, since the tag alone would also fit
    // another dinosaur.
    EXPECT_EQ(hit.collider->GetComponentInParent<playdeadanim>(), raptor->GetComponent<playdeadanim>());

    // An "end" trigger put where it walks, with the player far off, redirects it for a second.
    auto* dino = raptor->GetComponent<playdeadanim>();
    // The gate has a collider of its own and is placed right on the raptor, so the overlap exists
    // from the first physics step. Six frames are enough for the event to arrive and are well
    // inside the second for which the flag stays up.
    Engine::GameObject* gate = Engine::GameObject::Create("Gate");
    gate->tag = "end";
    gate->transform()->SetPosition(raptor->transform()->position());
    gate->AddComponent<Engine::BoxCollider>()->isTrigger = true;
    Run(0.1f);
    EXPECT_TRUE(dino->isHit);
}

// Roaming far from the player, then chasing and biting once the player stands among them.
TEST_F(CreatureTemplatesTest, DinosaursRoamThenChaseAndBiteAPlayerAmongThem) {
    ASSERT_TRUE(loader.LoadSceneFileNow(std::string(QUORVANE_TEST_FIXTURES) + "/creatures/meadow.json"));
    auto* health = Engine::GameObject::Find("Player")->GetComponent<BittenHealth>();
    Engine::Transform* player = Engine::GameObject::Find("Player")->transform();
    playdeadanim* dinos[] = {Engine::GameObject::Find("Raptor")->GetComponent<playdeadanim>(),
                             Engine::GameObject::Find("Tyrant")->GetComponent<playdeadanim>()};
    Vector3 startedAt[2];
    // Start positions are read after six frames, so a small shift while the scene settles does not
    // count as roaming.
    Run(0.1f);
    for (int i = 0; i < 2; ++i)
        startedAt[i] = dinos[i]->transform()->position();

    Run(3.f);
    EXPECT_TRUE(health->bitesAt.empty());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(dinos[i]->name());
        EXPECT_GT(glm::distance(dinos[i]->transform()->position(), startedAt[i]), 3.f) << "roams";
        // While roaming, the agent runs at the template's whole-number speed, not at the chase
        // speed.
        EXPECT_FLOAT_EQ(dinos[i]->nav->speed, static_cast<float>(dinos[i]->moveSpeed));
        EXPECT_NE(dinos[i]->dest, player->position());
    }

    const Vector3 a = dinos[0]->transform()->position();
    // Keeps the placing below valid. The player will stand 14 units off the midpoint, at right
    // angles to the line between the two. With the pair 10 apart each is about 14.9 away; even 20
    // apart it would be about 17.2, still under 20.
    const Vector3 b = dinos[1]->transform()->position();
    // Beside the pair, about 15 units from each: within notice range, out of bite range.
    ASSERT_LT(glm::distance(a, b), 20.f);
    // The flat direction from one to the other, turned by a quarter. Its dot product with that
    // direction is zero, so both animals end up equally far from the player on the ground plane.
    Vector3 side = glm::normalize(Vector3(b.z - a.z, 0.f, a.x - b.x));
    const Vector3 middle = (a + b) * 0.5f;
    // A positive dot product means that `side` points away from the origin, and following it could
    // put the player off the edge of the field.
    if (glm::dot(side, middle) > 0.f)
        side = -side;  // Towards the meadow's middle.
    player->SetPosition(middle + side * 14.f);
    std::vector<double> bites[2];
    bool wasBiting[2] = {false, false};
    bool ran[2] = {false, false};
    for (int f = 0; f < static_cast<int>(12.f / kDt); ++f) {
        runtime.Frame(kDt);
        for (int i = 0; i < 2; ++i) {
            // Latched, because the speed may have changed again by the time the loop ends.
            ran[i] = ran[i] || dinos[i]->nav->speed == 8.f;
            // A bite lasts several frames, so only the frame in which the flag goes up is
            // recorded. Without `wasBiting`, one bite would be counted many times.
            if (dinos[i]->isAttack && !wasBiting[i])
                bites[i].push_back(Engine::Time::time);
            wasBiting[i] = dinos[i]->isAttack;
        }
    }
    int total = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(dinos[i]->name());
        EXPECT_TRUE(ran[i]) << "chased at speed 8";
        ASSERT_GE(bites[i].size(), 3u);
        for (size_t k = 1; k < bites[i].size(); ++k)
            EXPECT_NEAR(bites[i][k] - bites[i][k - 1], 1.8, 1.5 * kDt);
        total += static_cast<int>(bites[i].size());
    }
    // One recorded bite per attack start shows that no attack hit twice or missed. Each costs 2
    // points: 3 bites from each animal would make 6 and leave 88.
    EXPECT_EQ(static_cast<int>(health->bitesAt.size()), total);
    EXPECT_EQ(health->current, 100 - 2 * total);

    // The radar on the player shows both, near its centre: background, two blips, compass, scanner.
    auto* radar = Engine::GameObject::Find("Player")->GetComponent<Quorvane::RadarSystem_New>();
    ASSERT_NE(radar, nullptr);
    ASSERT_EQ(radar->Navtexture.size(), 1u);
    ASSERT_NE(radar->Navtexture[0], nullptr);
    Engine::UIDrawList list;
    // Drawing is collected in `list` only between these two calls; the null pass detaches the
    // local list before it goes out of scope.
    Engine::GUI::BeginPass(&list);
    radar->OnGUI();
    Engine::GUI::BeginPass(nullptr);
    ASSERT_EQ(list.quadCount(), 5);
    EXPECT_EQ(list.commands[1].texture.get(), radar->Navtexture[0].get());
    // Both blips use the same texture and so share one draw command: 2 quads of 4 corners give 8
    // vertices. Command 0 is the background.
    EXPECT_EQ(list.commands[1].vertexCount, 8u);
}

// The bird's template: its own object flies and holds the clips, and the weapons can bring it down.
TEST_F(CreatureTemplatesTest, TheBirdFliesItsOwnObjectAndBulletsBringItDownWithoutAKill) {
    Engine::GameObject* bird = loader.LoadTemplate("templates/pteranodon.json");
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->tag, "Enemy");
    EXPECT_EQ(bird->layer, 9);
    const auto* ai = bird->GetComponent<Quorvane::BirdAI>();
    ASSERT_NE(ai, nullptr);
    auto* clips = bird->GetComponent<Engine::Animation>();
    ASSERT_NE(clips, nullptr) << "the clip player sits on the bird's own object";
    for (const char* loop : {"Fly", "Run"})
        EXPECT_NE(clips->GetState(loop), nullptr) << loop;
    for (const auto* list : {&ai->attackAnim, &ai->hitAnim, &ai->deathAnim}) {
        ASSERT_FALSE(list->empty());
        for (const auto& clip : *list) {
            ASSERT_NE(clip, nullptr);
            EXPECT_NE(clips->GetState(clip->name), nullptr) << clip->name;
        }
    }
    EXPECT_GT(ai->attackDist, 0);
    EXPECT_LT(ai->attackDist, 30) << "bites well inside its notice range";
    ASSERT_FALSE(ai->attackSnd.empty());
    for (const auto& clip : ai->attackSnd)
        EXPECT_NE(clip, nullptr);
    EXPECT_NE(ai->deathSnd, nullptr);
    const auto* hitPoints = bird->GetComponent<Gunline::Health>();
    ASSERT_NE(hitPoints, nullptr);
    // The hit points are stored twice, in the health component and in the bird's behaviour, and
    // the two must start out equal.
    EXPECT_EQ(hitPoints->currentHealth, ai->birdHealth);
    EXPECT_EQ(hitPoints->maxHealth, ai->birdHealth);
    const auto* collider = bird->GetComponent<Engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger) << "the weapons' enemy line skips triggers";
    ASSERT_NE(bird->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(bird->GetComponent<Engine::Rigidbody>()->isKinematic) << "so the \"end\" triggers fire on it";

    // No scene is loaded here, so the test supplies the player and a point to fly to. Point and
    // bird share x = 0 and y = 15, so straight flight changes only z.
    Engine::GameObject* player = Engine::GameObject::Create("Player");
    player->tag = "Player";
    player->AddComponent<BittenHealth>();
    Engine::GameObject* point = Engine::GameObject::Create("BirdDest");
    point->tag = "BirdDest";
    point->transform()->SetPosition(Vector3(0.f, 15.f, -100.f));
    Engine::GameObject* copy = Engine::Instantiate(bird, Vector3(0.f, 15.f, 60.f), Engine::Quat::Identity());
    // Reads as empty once the object is destroyed. The plain `copy` pointer gives no such sign and
    // must not be used after the last run.
    Engine::Ref<Engine::GameObject> alive(copy);
    auto* flier = copy->GetComponent<Quorvane::BirdAI>();
    Run(0.5f);
    // 30 frames at 0.07 make 2.1 units, from z = 60 to 57.9. A clip that moved the bird's own
    // object would overwrite this position.
    EXPECT_NEAR(copy->transform()->position().z, 60.f - 30 * 0.07f, 1e-3f)
        << "its clips leave the flying to it";
    EXPECT_NEAR(copy->transform()->position().y, 15.f, 1e-3f);

    // Rounds from the player's eye, launched the way a pistol launches them: found by the enemy line,
    // they hurt the bird through its health.
    auto gun = Engine::Runtime::CreateDetached("Pistol1");
    auto muzzle = Engine::Runtime::CreateDetached("Muzzle");
    auto round = Engine::Runtime::CreateDetached("Bullet");
    auto* pistol = gun->AddComponent<Gunline::Firearms>();
    pistol->projectileOuter = muzzle->transform();
    pistol->projectiles[0].projectileObject = round->AddComponent<Gunline::Projectile>();
    // 2561 is 2048 + 512 + 1, which is bits 11, 9 and 0. Bit 9 is the layer checked on the
    // template above; without it the rounds would pass the bird by.
    pistol->hitMask = 2561;  // Default, Enemy and Terrain, as the level's guns have it.
    const int start = flier->birdHealth;
    // Takes fresh aim for each shot because the bird keeps moving, at a spot 0.55 above its origin
    // in its own space. The 0.1 s run gives the round time to arrive. A failed assertion in here
    // leaves only the lambda, and the test carries on.
    auto fire = [&] {
        const Vector3 eye(0.f, 1.6f, 0.f);
        const Vector3 aim = copy->transform()->TransformPoint(Vector3(0.f, 0.55f, 0.f));
        muzzle->transform()->SetPositionAndRotation(eye, Engine::Quat::LookRotation(aim - eye));
        ASSERT_NE(Gunline::Projectile::SpawnFromWeapon(pistol), nullptr);
        Run(0.1f);
    };
    fire();
    // One round takes 65 points. The bird survives the first and dies from the second, so its
    // starting points must lie between 66 and 130.
    EXPECT_EQ(flier->birdHealth, start - 65);
    EXPECT_FALSE(flier->isdead);
    fire();
    EXPECT_TRUE(flier->isdead);
    EXPECT_TRUE(copy->GetComponent<Engine::Animation>()->IsPlaying("Death1"));
    // The 0.1 s inside `fire` has already passed since the hit, so this ends a little after the 3
    // s mark.
    Run(3.f);
    EXPECT_FALSE(alive) << "gone 3 s after it died";
    EXPECT_EQ(Quorvane::GameManager::dinoKilled, 0);
}

}  // namespace
