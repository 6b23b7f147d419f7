/*
 * Tests the helpers for delayed and repeated actions, messages by name, one-shot sounds and tag
 * checks. Timers and sounds live as game objects under one cache object, so the tests look them up
 * there by name and move time on in frames of 1/60 s. Small counting classes stand at the
 * receiving end of actions and messages. The loop list, the cache link and the settings are shared
 * between tests, so SetUp clears them before it creates the asker.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/ComponentExtensions.h"
#include "game/kit/utils/EventHandler.h"
#include "game/kit/utils/KitUtilsComponents.h"
#include "game/kit/utils/LevelCache.h"
#include "game/kit/utils/TagsManager.h"

using namespace Gunline;
using Engine::GameObject;

namespace {

// Has no engine base class. A handler is given its address, so a counter must outlive the loop
// that calls it.
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
};

class Receiver : public Engine::Behaviour {
public:
    int respawns = 0;
    int owners = 0;
    void OnRespawn() { ++respawns; }
    void SetOwner(Engine::Ref<GameObject>) { ++owners; }
    // Messages are matched against what is registered here. One method takes no argument and the
    // other takes one, which lets a test send both the right and the wrong count.
    static void Describe(Engine::TypeInfo<Receiver>& t) {
        t.Message("OnRespawn", &Receiver::OnRespawn).Message("SetOwner", &Receiver::SetOwner);
    }
};
// Inherits OnRespawn without declaring it: a message by name does not reach it.
class InheritingReceiver : public Receiver {
public:
    static void Describe(Engine::TypeInfo<InheritingReceiver>&) {}
};

class UtilsTest : public ::testing::Test {
protected:
    // The runtime member already exists when this runs, and the types are registered before the
    // first component is added.
    void SetUp() override {
        Engine::Time::Reset();
        auto& r = Engine::Registry::Global();
        RegisterKitUtilsComponents(r);
        r.Register<Receiver>("Receiver");
        r.Register<InheritingReceiver>("InheritingReceiver");
        ComponentExtensions::corLoopList.clear();
        LevelCache::cache.Reset();
        GameSettings::Reset();
        owner = GameObject::Create("Crate")->AddComponent<Receiver>();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under a whole
        // number does not lose one: 0.15 s gives 9 frames.
        for (int i = 0, n = static_cast<int>(s * 60.f + 0.5f); i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    static GameObject* UnderCache(const std::string& name) {
        Engine::Transform* t = LevelCache::Cache()->Find(name);
        // Null means the cache holds no such object, which is how the tests see that a timer has
        // ended or was never made.
        return t ? t->gameObject() : nullptr;
    }

    Engine::Runtime runtime;
    Receiver* owner = nullptr;
};

TEST_F(UtilsTest, ADelayedActionRunsOnItsOwnHostEvenWhenTheAskerIsGone) {
    int calls = 0;
    ComponentExtensions::RunAction(owner, ComponentExtensions::Action([&] { ++calls; }), 2.f);
    GameObject* host = UnderCache("actionTimerOf_Crate-td2");
    ASSERT_NE(host, nullptr) << "the host is named after the asker and the delay";
    EXPECT_EQ(LevelCache::Cache()->gameObject()->name, "GNL_LevelCache");
    // A Ref turns false once its object is destroyed, so it can be asked after the host is gone,
    // when the raw pointer no longer can.
    Engine::Ref<GameObject> hostRef(host);
    Engine::Destroy(owner->gameObject());
    // 114 frames, 6 short of the delay. The next 9 reach 2.05 s, after the action but before the
    // host goes at about 2.1 s, and 6 more reach 2.15 s.
    Seconds(1.9f);
    EXPECT_EQ(calls, 0);
    Seconds(0.15f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hostRef) << "the host stays 0.1 s longer";
    Seconds(0.1f);
    EXPECT_FALSE(hostRef);

    ComponentExtensions::RunAction(LevelCache::Cache(), ComponentExtensions::Action(), 1.f);
    EXPECT_EQ(UnderCache("actionTimerOf_GNL_LevelCache-td1"), nullptr) << "no action, no host";
    EXPECT_EQ(ComponentExtensions::DelayText(0.5f), "0.5");
}

TEST_F(UtilsTest, ARepeatedActionRunsItsLoopsAndStopsOnce) {
    Counter three, endless;
    const ActionHandler h3 = ActionHandler::Of<&Counter::Hit>(&three);
    const ActionHandler he = ActionHandler::Of<&Counter::Hit>(&endless);
    ComponentExtensions::RunActionAsLoop(owner, h3, 0.5f, 3);
    // A loop count of 0 means no limit: this loop runs until it is stopped.
    ComponentExtensions::RunActionAsLoop(owner, he, 0.5f, 0);
    EXPECT_EQ(three.hits, 1) << "the first call happens at once";
    // Both loops share the asker and the 0.5 s delay, so the ending of the name is a number that
    // tells them apart, not the delay as with single actions.
    EXPECT_NE(UnderCache("loopTimerOf_Crate-td0"), nullptr);
    EXPECT_NE(UnderCache("loopTimerOf_Crate-td1"), nullptr);
    // Calls come at 0, 0.5 and 1 s, so the third and last one falls at the end of the second wait.
    Seconds(0.5f);
    EXPECT_EQ(three.hits, 2);
    Seconds(0.5f);
    EXPECT_EQ(three.hits, 3);
    ASSERT_EQ(ComponentExtensions::corLoopList.size(), 1u) << "three loops done: its record is gone";
    Seconds(1.f);
    EXPECT_EQ(three.hits, 3);
    EXPECT_EQ(UnderCache("loopTimerOf_Crate-td0"), nullptr);

    // Saved just before the stop, so a further second shows whether any call still gets through.
    const int before = endless.hits;
    ComponentExtensions::StopLoopedAction(owner, he);
    ComponentExtensions::StopLoopedAction(he);  // Finds nothing, does nothing.
    EXPECT_TRUE(ComponentExtensions::corLoopList.empty());
    Seconds(1.f);
    EXPECT_EQ(endless.hits, before);

    // A single loop stops itself inside its first call.
    Counter once;
    ComponentExtensions::RunActionAsLoop(owner, ActionHandler::Of<&Counter::Hit>(&once), 1.f, 1);
    EXPECT_EQ(once.hits, 1);
    EXPECT_TRUE(ComponentExtensions::corLoopList.empty());
}

TEST_F(UtilsTest, MessagesReachOnlyMethodsAClassDeclaresItselfWithTheRightCount) {
    GameObject* go = GameObject::Create("Target");
    // Both receivers sit on the same object, so one send passes both and the counts show which of
    // them took it.
    auto* own = go->AddComponent<Receiver>();
    auto* inherited = go->AddComponent<InheritingReceiver>();
    // Send hands back the target it was given, and does so even when no method accepts the
    // message, as the wrong count below shows.
    EXPECT_EQ(EventHandler::Send(go, "OnRespawn"), go);
    EXPECT_EQ(own->respawns, 1);
    EXPECT_EQ(inherited->respawns, 0);

    const std::array<Engine::Value, 1> one{Engine::Value(Engine::Ref<GameObject>(go))};
    EXPECT_EQ(EventHandler::Send(own, "OnRespawn", one), own) << "wrong parameter count: skipped";
    EXPECT_EQ(own->respawns, 1);
    EventHandler::Send(go, "SetOwner", one);
    EXPECT_EQ(own->owners, 1);
    EventHandler::Send(GameObject::Create("Nobody"), "OnRespawn");  // No receiver is fine.
}

TEST_F(UtilsTest, AOneShotSoundWithoutAClipStillComesAndGoes) {
    // Without a clip there is no sound length to go by, yet the object still has a limited life:
    // present after 24 frames, gone after 36.
    Engine::Transform* t = Audio::PlayClipAtPoint(nullptr, Engine::Vector3(1, 2, 3), 0.5f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name, "GNL_OneShotSound");
    EXPECT_EQ(t->parent(), LevelCache::Cache());
    Engine::Ref<GameObject> sound(t->gameObject());
    Seconds(0.4f);
    EXPECT_TRUE(sound);
    Seconds(0.2f);
    EXPECT_FALSE(sound);
    // An empty list answers null instead of picking an element.
    EXPECT_EQ(Audio::GetRandomClip({}), nullptr);
}

TEST_F(UtilsTest, TagsCompareExactly) {
    struct Case {
        bool (*test)(std::string_view);
        const char* tag;
        bool expected;
    };
    // Letter case and trailing blanks count, so a lower-case player tag and a camera tag with a
    // space at its end are both refused.
    for (const Case& c :
         {Case{&TagsManager::IsPlayer, "Player", true}, Case{&TagsManager::IsPlayer, "player", false},
          Case{&TagsManager::IsNPC, "GNL/NonPlayerCharacter", true},
          Case{&TagsManager::IsPickup, "GNL/Pickup", true},
          Case{&TagsManager::IsMainCamera, "MainCamera", true},
          Case{&TagsManager::IsMainCamera, "MainCamera ", false}}) {
        EXPECT_EQ(c.test(c.tag), c.expected) << c.tag;
    }
}

}  // namespace
