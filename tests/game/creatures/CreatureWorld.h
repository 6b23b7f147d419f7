/*
 * Gives creature tests a small world that needs no asset files: silent sounds, motionless clips, a
 * flat baked field and a fixture that puts them together. A test adds a player and dinosaurs,
 * advances time with `Run`, then looks at agents, clips and sounding voices. Requests for pain
 * screens and shakes land in static counters that the fixture clears and hooks up for each test.
 * The same fixture serves the tests of creatures animated on their own object.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/geometry/TerrainData.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/playdeadanim.h"
#include "game/kit/player/IHealth.h"
#include "game/kit/player/PlayerScreenEffects.h"
#include "game/level/GameManager.h"
#include "game/shared/ProgressKeys.h"
#include "tests/game/StandInHealth.h"

namespace CreatureTest {

using Engine::Vector3;
constexpr float kDt = 1.f / 60.f;

using BittenHealth = GameTest::StandInHealth;

// What the player's camera and HUD were asked to do.
struct ScreenLog {
    // Static because the screen effects are hooked up as plain function pointers, which carry no
    // object with them.
    static inline int painScreens = 0;
    static inline int shakes = 0;
    // These two hold the latest shake, whenever it came, so they mean something only once `shakes`
    // has gone up.
    static inline float lastDuration = 0.f;
    static inline float lastIntensity = 0.f;
    static void Pain() { ++painScreens; }
    static void Shake(float duration, float intensity) {
        ++shakes;
        lastDuration = duration;
        lastIntensity = intensity;
    }
};

// A clip of `seconds` that holds the model where it is; only its name matters to the behaviour.
inline std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, bool loop, float seconds = 1.f) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = loop ? Engine::WrapMode::Loop : Engine::WrapMode::Once;
    // The empty path targets the object that holds the clip player. Two equal keys give the clip
    // its length without any movement.
    clip->AddPositionCurve("", {0.f, seconds}, {Vector3(0.f), Vector3(0.f)});
    return clip;
}

// A looping clip that holds the child "Body" still, for creatures animated on their own object: the
// object's position stays the behaviour's to set.
inline std::shared_ptr<Engine::AnimationClip> BodyClip(const std::string& name, bool loop = true,
                                                       float seconds = 1.f) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = loop ? Engine::WrapMode::Loop : Engine::WrapMode::Once;
    // The path is a child's name, so the animated object needs a child called "Body".
    clip->AddPositionCurve("Body", {0.f, seconds}, {Vector3(0.f), Vector3(0.f)});
    return clip;
}

inline std::shared_ptr<Engine::AudioClip> Sound(const std::string& name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    // 8000 samples at 8000 per second make exactly one second, all of it silence.
    clip->frequency = 8000;
    clip->samples.assign(8000, 0);  // One second, so a voice is still there when the test looks.
    return clip;
}

// A flat 100 × 100 m walkable field around the origin, baked once for every test.
inline const Engine::NavMeshData& Field() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Baking is the slow part, and later tests reuse the result.
    static const Engine::NavMeshData data = [] {
        Engine::NavMeshBuildInput input;
        input.settings.cellSize = 0.3f;
        input.settings.tileSize = 64;
        auto terrain = std::make_shared<Engine::TerrainData>();
        terrain->SetResolution(17, Vector3(100.f, 10.f, 100.f));
        // The terrain extends from its corner, so an offset of -50 on both axes makes it run from
        // -50 to 50.
        input.terrains.push_back({terrain, Vector3(-50.f, 0.f, -50.f)});
        Engine::NavMeshData out;
        std::string error;
        // `EXPECT` rather than `ASSERT`, which cannot be used in a function that returns a value.
        EXPECT_TRUE(Engine::NavMeshBuilder::Build(input, out, error)) << error;
        return out;
    }();
    return data;
}

// A headless world with navigation, animation and sound: a player with recording hit points and
// dinosaurs built the way the templates build them (agent, behaviour, clip player on the first child).
class CreatureWorld : public ::testing::Test {
protected:
    // The field is loaded here, before a test can add an agent that needs ground to stand on.
    // Static values such as the pause flag, the kill count and the damage carry over between
    // tests, so each is set again.
    CreatureWorld() : audio(Engine::AudioSystem::Options{true, 64}) {
        Engine::Time::Reset();
        auto& registry = Engine::Registry::Global();
        Quorvane::RegisterCreatureComponents(registry);
        registry.Register<BittenHealth>("BittenHealth");
        runtime.AddModule(&nav, 20);
        runtime.AddModule(&animations, 40);
        runtime.AddModule(&audio, 50);
        EXPECT_TRUE(nav.Load(Field()));
        Engine::Random::Seed(11);
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, "true");
        Quorvane::GameManager::isPause = false;
        Quorvane::GameManager::dinoKilled = 0;
        Quorvane::playdeadanim::damage = 50;
        ScreenLog::painScreens = ScreenLog::shakes = 0;
        // From here until the destructor's `Reset`, requests for screen effects reach the counters
        // and no real camera or HUD is needed.
        Gunline::PlayerScreenEffects::showPainScreen = &ScreenLog::Pain;
        Gunline::PlayerScreenEffects::shake = &ScreenLog::Shake;
    }
    ~CreatureWorld() override {
        Gunline::PlayerScreenEffects::Reset();
        Quorvane::GameManager::isPause = false;
    }

    // Also fills `player` and `health`, which stay null until this is called. A second call makes
    // them point to the newer player.
    Engine::GameObject* AddPlayer(Vector3 at) {
        player = Engine::GameObject::Create("Player");
        player->tag = "Player";
        player->transform()->SetPosition(at);
        health = player->AddComponent<BittenHealth>();
        return player;
    }
    Engine::GameObject* AddEnd(Vector3 at) {
        Engine::GameObject* end = Engine::GameObject::Create("End");
        // Only a tag and a position: without a collider it cannot raise trigger events.
        end->tag = "end";
        end->transform()->SetPosition(at);
        return end;
    }
    Quorvane::playdeadanim* AddDinosaur(const char* name, Vector3 at, int attackDist = 3, int moveSpeed = 4) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->tag = "Enemy";
        // Positioned before the agent is added, so the agent starts out on the field at the right
        // spot.
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<Engine::NavMeshAgent>();
        agent->acceleration = 30.f;
        agent->angularSpeed = 360.f;
        auto* dino = go->AddComponent<Quorvane::playdeadanim>();
        dino->attackDist = attackDist;
        dino->moveSpeed = moveSpeed;
        // One unit inside bite range: the default of 3 stops at 2. An `attackDist` of 1 would give
        // 0.
        dino->stopDistance = attackDist - 1;
        dino->nav = agent;
        dino->attackAnim = {Clip("Attack1", false)};
        dino->hitAnim = {Clip("Hit1", false)};
        dino->deathAnim = {Clip("Death1", false, 2.f)};
        dino->attackSnd = {bite};
        dino->getHitSnd = {pain};
        dino->deathSnd = cry;
        dino->walkSnd = step;
        Engine::GameObject* model = Engine::GameObject::Create("Model");
        // `false` keeps the local pose, so the model sits exactly on the dinosaur wherever that
        // stands. It must stay the first child, because `Clips` looks for the player there.
        model->transform()->SetParent(go->transform(), false);
        auto* clips = model->AddComponent<Engine::Animation>();
        for (const char* loop : {"Idle", "Walk", "Run"})
            clips->AddClip(Clip(loop, true));
        // The very clips in the behaviour's lists are added, so their names match on both sides.
        for (const auto& c : {dino->attackAnim[0], dino->hitAnim[0], dino->deathAnim[0]})
            clips->AddClip(c);
        return dino;
    }
    static Engine::Animation* Clips(const Quorvane::playdeadanim* dino) {
        return dino->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animation>();
    }
    static Engine::NavMeshAgent* Agent(const Quorvane::playdeadanim* dino) { return dino->nav.Get(); }

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            runtime.Frame(kDt);
    }
    // Voices now sounding that play `clip`.
    int Sounding(const std::shared_ptr<Engine::AudioClip>& clip) const {
        int n = 0;
        // Compares pointers, not names: a second clip made with `Sound("bite")` would not be
        // counted as `bite`.
        for (const auto& v : audio.voices())
            n += v.active && v.clip == clip ? 1 : 0;
        return n;
    }

    std::shared_ptr<Engine::AudioClip> bite = Sound("bite");
    std::shared_ptr<Engine::AudioClip> pain = Sound("pain");
    std::shared_ptr<Engine::AudioClip> cry = Sound("cry");
    std::shared_ptr<Engine::AudioClip> step = Sound("step");
    // The systems come before the runtime so that they outlive it, since it works with pointers to
    // them.
    Engine::NavMeshSystem nav;
    Engine::AnimationSystem animations;
    Engine::AudioSystem audio;
    Engine::Runtime runtime;
    Engine::GameObject* player = nullptr;
    BittenHealth* health = nullptr;
};

}  // namespace CreatureTest
