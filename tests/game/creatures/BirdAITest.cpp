#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/creatures/BirdAI.h"
#include "game/kit/player/DamageInfo.h"
#include "game/kit/player/Health.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::BirdAI;
using Quorvane::GameManager;

namespace {

constexpr float kStep = 0.07f;

// A clip of `seconds` that holds the bird's body still; the bird's own object is the one it flies.
std::shared_ptr<Engine::AnimationClip> BirdClip(const std::string& name, bool loop, float seconds = 1.f) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = loop ? Engine::WrapMode::Loop : Engine::WrapMode::Once;
    clip->AddPositionCurve("Body", {0.f, seconds}, {Vector3(0.f), Vector3(0.f)});
    return clip;
}

// The creatures' world with physics, so "end" triggers fire on a bird's kinematic body.
class BirdAITest : public CreatureWorld {
protected:
    BirdAITest() {
        Engine::RegisterPhysicsComponents(Engine::Registry::Global());
        Gunline::RegisterKitPlayerComponents(Engine::Registry::Global());
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS});
        runtime.AddModule(&physics, 10);
    }
    ~BirdAITest() override { runtime.DestroyAllObjects(); }

    Engine::GameObject* AddBirdDest(Vector3 at) {
        Engine::GameObject* point = Engine::GameObject::Create("BirdDest");
        point->tag = "BirdDest";
        point->transform()->SetPosition(at);
        return point;
    }
    // A bird as its template builds it: clips on its own object, a kinematic body, optional hit points.
    BirdAI* AddBird(Vector3 at, int hitPoints = 0) {
        Engine::GameObject* go = Engine::GameObject::Create("Pteranodon");
        go->tag = "Enemy";
        go->transform()->SetPosition(at);
        Engine::GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
        auto* clips = go->AddComponent<Engine::Animation>();
        for (const char* loop : {"Fly", "Run", "Idle"})
            clips->AddClip(BirdClip(loop, true));
        go->AddComponent<Engine::SphereCollider>()->radius = 0.6f;
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        if (hitPoints > 0) {
            auto* hp = go->AddComponent<Gunline::Health>();
            hp->maxHealth = hp->currentHealth = hitPoints;
        }
        auto* bird = go->AddComponent<BirdAI>();
        bird->attackDist = 3;
        bird->attackAnim = {BirdClip("Attack1", false)};
        bird->hitAnim = {BirdClip("Hit1", false)};
        bird->deathAnim = {BirdClip("Death1", false, 1.4f)};
        bird->attackSnd = {bite};
        bird->deathSnd = cry;
        for (const auto& c : {bird->attackAnim[0], bird->hitAnim[0], bird->deathAnim[0]})
            clips->AddClip(c);
        return bird;
    }
    static Engine::Animation* Clips(const BirdAI* bird) { return bird->GetComponent<Engine::Animation>(); }
    static Vector3 At(const BirdAI* bird) { return bird->transform()->position(); }

    Engine::PhysicsWorld physics;
    Engine::SceneLoader loader{runtime};  ///< Reads the game settings the kit's hit points ask for.
};

// From 100 units out it flies 0.07 a frame, turns on the player within 30 and bites at 3; from then on
// it hovers, following the player only with its eyes, and bites again only when the player comes back.
TEST_F(BirdAITest, ClosesInAStepAFrameThenHoversAndBitesOnlyWithinRange) {
    Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 0.f));
    Engine::GameObject* point = AddBirdDest(Vector3(0.f, 0.f, -60.f));
    BirdAI* bird = AddBird(Vector3(0.f, 0.f, 100.f));
    int frame = 0;
    int firstBite = -1;
    while (firstBite < 0 && frame < 2000) {
        const Vector3 before = At(bird);
        runtime.Frame(kDt);
        ++frame;
        if (!health->bitesAt.empty()) {
            firstBite = frame;
            break;
        }
        ASSERT_NEAR(glm::distance(before, At(bird)), kStep, 1e-4f) << "frame " << frame;
        if (frame == 100) {
            EXPECT_EQ(bird->dest, point->transform()->position()) << "far off, it makes for its point";
            EXPECT_TRUE(Clips(bird)->IsPlaying("Fly"));
        }
    }
    // 97 units at 0.07 a frame; the frame that comes within 3 bites instead of moving.
    EXPECT_EQ(firstBite, 1387);
    EXPECT_TRUE(bird->isStop);
    EXPECT_TRUE(Clips(bird)->IsPlaying("Attack1"));
    EXPECT_EQ(health->current, 98);
    const Vector3 hover = At(bird);

    for (const Vector3& away : {Vector3(0.f, 0.f, -20.f), Vector3(0.f, 0.f, -40.f)}) {
        SCOPED_TRACE(away.z);
        p->transform()->SetPosition(away);
        Run(3.f);
        EXPECT_EQ(At(bird), hover) << "hovers where it bit";
        EXPECT_EQ(health->bitesAt.size(), 1u);
    }
    EXPECT_EQ(bird->dest, Vector3(0.f, 0.f, -20.f)) << "the chase aims at the player it last saw";

    p->transform()->SetPosition(hover + Vector3(0.f, 0.f, -2.f));
    runtime.Frame(kDt);
    EXPECT_EQ(health->bitesAt.size(), 2u) << "back in range, bitten at once";
    EXPECT_EQ(At(bird), hover);
}

// "SoundOn" must read exactly "true" for the bite's sound; the bite hurts either way, 2 a bite, one
// bite per 1.8 s, and never touches the player's view.
// Dropped at the spawner's one height, a bird inside a hill starts just above it; one in the air stays put.
TEST_F(BirdAITest, ABirdDroppedIntoAHillStartsAboveIt) {
    Engine::Layers::SetName(11, "Terrain");  // as the game's build list names it
    Engine::GameObject* hill = Engine::GameObject::Create("Hill");
    hill->layer = 11;
    hill->transform()->SetPosition(Vector3(0.f, 15.f, 0.f));
    hill->AddComponent<Engine::BoxCollider>()->size = Vector3(40.f, 30.f, 40.f);  // top at 30
    AddPlayer(Vector3(0.f, 31.f, -200.f));
    runtime.Frame(kDt);  // the ground is in the world before anything drops
    BirdAI* buried = AddBird(Vector3(5.f, 23.f, 5.f));
    BirdAI* flying = AddBird(Vector3(60.f, 23.f, 5.f));
    runtime.Frame(kDt);
    EXPECT_NEAR(At(buried).y, 32.f, 0.01f);
    EXPECT_NEAR(At(flying).y, 23.f, 0.01f);
}

TEST_F(BirdAITest, BitesCostTwoEveryOnePointEightSecondsAndSoundOnlyWithSoundOn) {
    struct Case {
        const char* soundOn;
        bool sounds;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"True", false}}) {
        SCOPED_TRACE(std::string("SoundOn=\"") + c.soundOn + "\"");
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, c.soundOn);
        Engine::GameObject* p = AddPlayer(Vector3(0.f, 10.f, 2.f));
        Engine::GameObject* point = AddBirdDest(Vector3(0.f, 10.f, -50.f));
        BirdAI* bird = AddBird(Vector3(0.f, 10.f, 0.f));
        Run(0.05f);
        EXPECT_EQ(health->current, 98);
        EXPECT_EQ(Sounding(bite) > 0, c.sounds);
        for (const auto& v : audio.voices()) {
            if (v.active) {
                EXPECT_EQ(v.position, p->transform()->position()) << "played at the player";
            }
        }
        Run(5.5f);
        ASSERT_EQ(health->bitesAt.size(), 4u);
        for (size_t i = 1; i < health->bitesAt.size(); ++i)
            EXPECT_NEAR(health->bitesAt[i] - health->bitesAt[i - 1], 1.8, 1.5 * kDt);
        EXPECT_EQ(health->current, 92);
        EXPECT_EQ(ScreenLog::painScreens + ScreenLog::shakes, 0);
        for (Engine::GameObject* go : {bird->gameObject(), p, point})
            Engine::DestroyImmediate(go);
        Run(1.2f);  // Lets the voices of this case end.
    }
}

// Flying through an "end" trigger sends the bird to a "BirdDest" point for a second; other triggers
// leave its course alone.
TEST_F(BirdAITest, AnEndTriggerSendsItToABirdDestForASecond) {
    struct Case {
        const char* tag;
        bool redirected;
    };
    for (const Case& c : {Case{"end", true}, Case{"STOP", false}}) {
        SCOPED_TRACE(c.tag);
        Engine::GameObject* p = AddPlayer(Vector3(200.f, 0.f, 200.f));
        Engine::GameObject* point = AddBirdDest(Vector3(0.f, 12.f, -40.f));
        BirdAI* bird = AddBird(Vector3(0.f, 12.f, 0.f));
        Engine::GameObject* gate = Engine::GameObject::Create("Gate");
        gate->tag = c.tag;
        gate->transform()->SetPosition(Vector3(0.f, 12.f, -5.f));
        auto* box = gate->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(3.f, 4.f, 3.f);
        Run(0.1f);
        const Vector3 course = bird->dest;
        ASSERT_EQ(course, point->transform()->position());
        // The point moves after the bird set off, so only a fresh pick of it reads the new place.
        point->transform()->SetPosition(Vector3(30.f, 12.f, -40.f));
        int frames = 0;
        while (!bird->isHit && frames < 120) {
            runtime.Frame(kDt);
            ++frames;
        }
        EXPECT_EQ(bird->isHit, c.redirected);
        EXPECT_EQ(bird->dest, c.redirected ? point->transform()->position() : course);
        if (c.redirected) {
            Run(1.05f);
            EXPECT_FALSE(bird->isHit) << "FalseCondition a second later";
            EXPECT_GT(At(bird).x, 0.5f) << "flies on to the new point";
        }
        for (Engine::GameObject* go : {bird->gameObject(), p, point, gate})
            Engine::DestroyImmediate(go);
    }
}

// A bird with the kit's hit points: a hit it survives makes it flinch and then chase; the killing one
// drops it, and it is gone 3 s later without counting as a kill.
TEST_F(BirdAITest, AHitFlinchesItAndTheKillingOneDropsItWithoutCountingAKill) {
    Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 60.f));
    AddBirdDest(Vector3(0.f, 15.f, -40.f));
    BirdAI* bird = AddBird(Vector3(0.f, 15.f, 0.f), 100);
    Engine::Ref<Engine::GameObject> body(bird->gameObject());
    auto* handler = bird->GetComponent<Gunline::IDamageHandler>();
    ASSERT_NE(handler, nullptr);
    auto shoot = [&] {
        handler->TakeDamage(std::make_shared<Gunline::DamageInfo>(65.f, p->transform(), nullptr,
                                                                  Gunline::EDamageType::Impact));
    };
    Run(0.1f);
    EXPECT_EQ(bird->birdHealth, 100);

    shoot();
    Run(0.05f);
    EXPECT_EQ(bird->birdHealth, 35);
    EXPECT_TRUE(Clips(bird)->IsPlaying("Hit1"));
    EXPECT_FALSE(bird->isRayHit);
    Run(1.f);
    EXPECT_EQ(bird->dest, p->transform()->position()) << "GetHitEnd sends it at the player";
    EXPECT_TRUE(Clips(bird)->IsPlaying("Run"));

    shoot();
    Run(0.05f);
    EXPECT_TRUE(bird->isdead);
    EXPECT_EQ(bird->birdHealth, 0);
    EXPECT_TRUE(Clips(bird)->IsPlaying("Death1"));
    EXPECT_EQ(Sounding(cry), 1);
    const float fellFrom = At(bird).y;
    shoot();  // A hit on the falling body changes nothing.
    Run(1.f);
    EXPECT_LT(At(bird).y, fellFrom - 2.f) << "falls";
    EXPECT_EQ(GameManager::dinoKilled, 0);
    Run(1.8f);
    EXPECT_TRUE(body) << "the body lasts 3 s";
    Run(0.2f);
    EXPECT_FALSE(body);
    EXPECT_EQ(GameManager::dinoKilled, 0);
    EXPECT_TRUE(health->bitesAt.empty());
}

}  // namespace
