/*
 * Tests how a target takes damage, dies and recovers. A hit is a shared DamageInfo record that
 * goes into Health directly or through a DamagePoint that scales it first; the fixture counts the
 * damage and death events through listeners. Objects spawned at death are looked up by name under
 * the level cache, and a probe on their templates counts the messages they get. Time moves on only
 * when a test runs frames, at 60 a second, so delays and regeneration are checked just before and
 * just after they fall due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/reflect/Registry.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/DamagePoint.h"
#include "game/kit/player/Health.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/utils/KitUtilsComponents.h"
#include "game/kit/utils/LevelCache.h"

using namespace Gunline;
using Engine::GameObject;
using Engine::LogLevel;

namespace {

// What a death object hears: who dealt the blow, then that it was spawned.
class SpawnProbe : public Engine::Behaviour {
public:
    // Static because the probes that get the messages sit on spawned copies, to which the tests
    // hold no pointer. SetUp clears both counts.
    static inline int owners = 0;
    static inline int spawns = 0;
    void SetOwner(Engine::Ref<GameObject>) { ++owners; }
    void OnSpawn() { ++spawns; }
    static void Describe(Engine::TypeInfo<SpawnProbe>& t) {
        t.Message("SetOwner", &SpawnProbe::SetOwner).Message("OnSpawn", &SpawnProbe::OnSpawn);
    }
};

class HealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Random::Seed(3);
        auto& r = Engine::Registry::Global();
        RegisterKitPlayerComponents(r);
        RegisterKitUtilsComponents(r);
        r.Register<SpawnProbe>("SpawnProbe");
        SpawnProbe::owners = SpawnProbe::spawns = 0;
        LevelCache::cache.Reset();
        GameSettings::Reset();
    }
    // Makes a new target on each call and points `health` at it. Earlier targets stay in the scene
    // and report to the same two counters, so a test that loops has to zero these itself.
    Health* MakeHealth(int current, int max = 100) {
        health = GameObject::Create("Target")->AddComponent<Health>();
        health->currentHealth = current;
        health->maxHealth = max;
        health->OnDamage.AddListener([this] { ++damaged; });
        health->OnDead.AddListener([this] { ++died; });
        return health;
    }
    // The caller owns the template and must keep it until the last spawn from it, a delayed one
    // included.
    std::unique_ptr<GameObject> Template(const char* name) {
        auto t = Engine::Runtime::CreateDetached(name);
        t->AddComponent<SpawnProbe>();
        return t;
    }
    static std::shared_ptr<DamageInfo> Hit(float damage) {
        return std::make_shared<DamageInfo>(damage, nullptr, nullptr, EDamageType::Impact);
    }
    // Looks at direct children and compares the full name, so a spawned copy is found with its
    // "(Clone)" ending.
    static int CountInCache(const std::string& name) {
        int n = 0;
        Engine::Transform* cache = LevelCache::Cache();
        for (int i = 0; i < cache->childCount(); ++i)
            n += cache->GetChild(i)->gameObject()->name == name ? 1 : 0;
        return n;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame; a product such as 2.9 * 60 that lands just under
        // 174 would otherwise lose one.
        for (int i = 0, n = static_cast<int>(s * 60.f + 0.5f); i < n; ++i)
            runtime.Frame(1 / 60.f);
    }

    Engine::Runtime runtime;
    Health* health = nullptr;
    int damaged = 0;
    int died = 0;
};

TEST_F(HealthTest, CalcDamageScalesByHardnessAndRoundsHalvesToEven) {
    struct Case {
        int armor;
        float damage;
        int expected;
    };
    // 12.5 -> 12 and 3.5 -> 4; an armour value outside the enumeration takes 1.0.
    for (const Case& c : {Case{3, 25.f, 12}, Case{4, 10.f, 4}, Case{0, 0.5f, 0}, Case{1, 10.f, 8},
                          Case{2, 10.f, 6}, Case{9, 10.f, 10}}) {
        MakeHealth(100);
        health->armorType = static_cast<EArmorType>(c.armor);
        // A fresh capture for each case keeps the error of one armour value from counting for
        // another.
        Engine::Log::Capture log;
        EXPECT_EQ(health->CalcDamage(c.damage), c.expected)
            << "armour " << c.armor << ", damage " << c.damage;
        EXPECT_EQ(log.Contains(LogLevel::Error, "Invalid ArmorType in Target"), c.armor == 9) << c.armor;
    }
}

TEST_F(HealthTest, HealthInPercentRoundsHalvesToEven) {
    struct Case {
        int current, max, expected;
    };
    // 1 of 200 is 0.5 percent and goes down to 0, while 3 of 200 is 1.5 and goes up to 2.
    for (const Case& c : {Case{1, 3, 33}, Case{1, 200, 0}, Case{3, 200, 2}, Case{200, 200, 100}}) {
        EXPECT_EQ(MakeHealth(c.current, c.max)->HealthInPercent(), c.expected)
            << c.current << " of " << c.max;
    }
}

TEST_F(HealthTest, DifficultyTablesForCharactersAndThePlayer) {
    struct Case {
        int level;
        float character, player;
    };
    // The two tables run in opposite directions as the level rises, and level 7, outside both,
    // falls back to 1.
    for (const Case& c : {Case{0, 1.3f, 0.7f}, Case{1, 1.f, 1.f}, Case{2, 0.8f, 1.2f}, Case{3, 0.75f, 1.35f},
                          Case{4, 0.5f, 1.5f}, Case{7, 1.f, 1.f}}) {
        const auto level = static_cast<EDifficultyLevel>(c.level);
        EXPECT_EQ(DamageHandler::CharacterDamageModifier(level), c.character) << c.level;
        EXPECT_EQ(DamageHandler::PlayerCharacterDamageModifier(level), c.player) << c.level;
    }
}

TEST_F(HealthTest, TheDamagePathRaisesItsEventsAndDiesOnce) {
    struct Case {
        const char* name;
        bool immortal;
        std::vector<float> hits;
        int health, damaged, died;
    };
    // The damage event is raised by each hit, even when nothing is lost, the target is immortal or
    // it is already dead. Death is raised once, and 150 against 100 leaves 0, not -50.
    for (const Case& c :
         {Case{"a hit", false, {30.f}, 70, 1, 0}, Case{"a hit rounding to 0", false, {0.5f}, 100, 1, 0},
          Case{"immortal", true, {500.f}, 100, 1, 0},
          Case{"a second killing hit", false, {150.f, 150.f}, 0, 2, 1}}) {
        damaged = died = 0;
        MakeHealth(100)->immortal = c.immortal;
        std::shared_ptr<DamageInfo> last;
        for (float h : c.hits)
            health->TakeDamage(last = Hit(h));
        EXPECT_EQ(health->CurrentHealth(), c.health) << c.name;
        EXPECT_EQ(damaged, c.damaged) << c.name;
        EXPECT_EQ(died, c.died) << c.name;
        // Compares pointers: the record kept is the very one handed in, and the latest replaces an
        // earlier one even after death.
        EXPECT_EQ(health->lastDamage(), last) << c.name;
    }
    // `health` is still the target of the last case, with 0 left.
    EXPECT_FALSE(health->DecrementHealth(5)) << "dead: refused";
    EXPECT_TRUE(health->IncrementHealth(5)) << "raising a dead health is allowed";
    EXPECT_FALSE(health->IncrementHealth(0));
}

TEST_F(HealthTest, ADamagePointScalesTheDealersRecordInPlace) {
    MakeHealth(100);
    GameObject* zone = GameObject::Create("Head");
    zone->transform()->SetParent(health->transform());
    auto* point = zone->AddComponent<DamagePoint>();
    point->damageModifier = 2.f;
    // The point gets a frame to find its health among its parents before it is hit.
    runtime.Frame(1 / 60.f);
    auto record = Hit(30.f);
    point->TakeDamage(record);
    // 30 * 2 is written back into the caller's record, so a dealer that used the same record for a
    // second hit would start from 60.
    EXPECT_EQ(record->damage, 60.f);
    EXPECT_EQ(health->CurrentHealth(), 40);
    EXPECT_EQ(point->lastDamage(), record) << "the health keeps the record";

    auto* loose = GameObject::Create("Loose")->AddComponent<DamagePoint>();
    runtime.Frame(1 / 60.f);
    Engine::Log::Capture log;
    auto other = Hit(30.f);
    loose->TakeDamage(other);
    EXPECT_FALSE(loose->isAlive());
    EXPECT_EQ(other->damage, 30.f) << "the hit is dropped";
    // The capture began after the frame, so the count covers the TakeDamage and isAlive calls.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Health componenet is not setup. Error in: Loose"));
}

TEST_F(HealthTest, DeathSpawnsItsObjectsAtOnceOrThroughATimerHost) {
    auto wreck = Template("Wreck");
    auto a = Template("AmmoBox");
    auto b = Template("Medkit");
    MakeHealth(10);
    // The null entries come first, to show that they are passed over and don't use up the single
    // drop.
    health->deathObjects = {nullptr, wreck.get()};
    health->deathDrops = {nullptr, a.get(), b.get()};
    health->dropOnlyOnePickup = true;
    health->TakeDamage(Hit(50.f));
    EXPECT_EQ(CountInCache("Wreck(Clone)"), 1) << "there before TakeDamage returns";
    EXPECT_EQ(CountInCache("AmmoBox(Clone)"), 1) << "the first non-null drop";
    EXPECT_EQ(CountInCache("Medkit(Clone)"), 0) << "the rest are skipped";
    // Two objects were spawned but one owner was told: the wreck hears who dealt the blow, the
    // drop doesn't.
    EXPECT_EQ(SpawnProbe::owners, 1);
    EXPECT_EQ(SpawnProbe::spawns, 2);

    MakeHealth(10);
    health->deathObjects = {wreck.get()};
    health->spawnObjectsDelay = 2.f;
    health->TakeDamage(Hit(50.f));
    // The host's name carries the target's name and the delay. It lives under the cache, not under
    // the target, which is why it outlasts the Destroy below.
    EXPECT_EQ(CountInCache("actionTimerOf_Target-td2"), 1);
    EXPECT_EQ(CountInCache("Wreck(Clone)"), 1);
    Engine::Destroy(health->gameObject());
    Seconds(2.05f);
    EXPECT_EQ(CountInCache("Wreck(Clone)"), 2) << "spawned 2 s later, though the health is gone";
}

TEST_F(HealthTest, RegenerationStepsAfterItsDelayUntilFull) {
    MakeHealth(50, 60);
    health->regeneration = true;
    health->regDelay = 2.f;
    health->regInterval = 1.f;
    health->regAmount = 4;
    runtime.Frame(1 / 60.f);
    // The first step is due at 2 + 1 = 3 s, so 2.9 s is just short of it and the next 0.2 s passes
    // it.
    Seconds(2.9f);
    EXPECT_EQ(health->CurrentHealth(), 50) << "first the delay, then one interval";
    Seconds(0.2f);
    EXPECT_EQ(health->CurrentHealth(), 54);
    health->DecrementHealth(4);  // A hit starts the wait again.
    Seconds(2.9f);
    EXPECT_EQ(health->CurrentHealth(), 50);
    // Now 4.1 s after the hit: the steps at 3 and 4 s have added 4 each to the 50.
    Seconds(1.2f);
    EXPECT_EQ(health->CurrentHealth(), 58) << "a step every interval";
    Seconds(2.f);
    EXPECT_EQ(health->CurrentHealth(), 60) << "the last step stops at the maximum";
    // The sequence ends by itself once full, and doesn't idle on.
    EXPECT_FALSE(health->IsSequenceRunning("StartRegeneration"));
}

}  // namespace
