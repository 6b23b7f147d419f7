/*
 * Checks when a Runtime calls the lifecycle methods, fixed steps, waits and invokes of a
 * behaviour. Recorder components write to the shared Calls log or count in their own fields, and
 * the tests compare those with the number of 1/60 s frames they ran. Game time follows
 * Time::timeScale, while Update and real time do not.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Calls;
using EngineTest::Recorder;

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineTest::RegisterTestComponents();
        // The log is shared by all recorders and outlives the runtime, so entries of an earlier
        // test must go.
        Calls().clear();
    }
    Runtime runtime;
};

TEST_F(FrameTest, AwakeEnableStartUpdateInOrderAcrossFrames) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame and comes just
    // before the first Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
    runtime.Frame(1 / 60.f);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:Update"}));
}

TEST_F(FrameTest, StartWaitsWhileDisabledAndAwakeWaitsForFirstActivation) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    runtime.Frame(1 / 60.f);
    EXPECT_TRUE(Calls().empty()) << "nothing runs on an inactive object";

    // The component is disabled before its object wakes, which separates the two conditions: Awake
    // needs only an active object, OnEnable and Start also an enabled component.
    r->SetEnabled(false);
    a->SetActive(true);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake"}))
        << "Awake on first activation, no Start while disabled";

    r->SetEnabled(true);
    runtime.Frame(1 / 60.f);
    // Switching off and on between frames gives OnDisable and OnEnable at once, but Start does not
    // run a second time.
    a->SetActive(false);
    a->SetActive(true);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:Update",
                                                 "A:OnDisable", "A:OnEnable", "A:Update"}));
}

TEST_F(FrameTest, ChildrenFollowTheirParentsActivity) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    parent->SetActive(false);
    // The child keeps its own flag; only its state in the hierarchy follows the parent, and Find
    // passes over inactive objects.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("P/C"), child);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C:Awake", "C:OnEnable", "C:OnDisable", "C:OnEnable"}));
}

TEST_F(FrameTest, TimeScaleZeroStopsFixedStepsWaitsAndInvokesButNotUpdate) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    bool waited = false;
    // The flag goes in as a parameter, not a capture: parameters are copied into the coroutine's
    // frame, while captures live in the lambda object, which is gone before the sequence resumes.
    r->StartSequence("Wait", [](bool* w) -> Sequence {
        co_await WaitForSeconds(0.1f);
        *w = true;
    }(&waited));
    r->Invoke("Hit", 0.1f);

    Time::timeScale = 0.f;
    for (int i = 0; i < 60; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(r->updates, 60);
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_FALSE(waited);
    EXPECT_EQ(r->hits, 0);
    EXPECT_DOUBLE_EQ(Time::time, 0.0);
    // Real time still adds up to 60/60 s, as it ignores the time scale.
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0, 1e-6);

    Time::timeScale = 1.f;
    // Ten frames are 0.167 s, enough for both 0.1 s delays, which start counting only now that
    // game time moves.
    for (int i = 0; i < 10; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_TRUE(waited);
    EXPECT_EQ(r->hits, 1);
    EXPECT_EQ(r->fixedUpdates, 8);  // 10/60 s of game time holds eight 0.02 s steps.
}

TEST_F(FrameTest, FixedStepsFollowGameTime) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    Time::timeScale = 0.5f;
    for (int i = 0; i < 60; ++i)
        runtime.Frame(1 / 60.f);
    // 0.5 s / 0.02 s = 25 steps, although a full second of real time went by.
    EXPECT_EQ(r->fixedUpdates, 25);  // 0.5 s of game time.
    EXPECT_NEAR(Time::time, 0.5, 1e-5);
    EXPECT_EQ(Time::frameCount, 60);
}

TEST_F(FrameTest, InvokeRepeatsAndCancels) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->InvokeRepeating("Hit", 0.f, 0.25f);
    for (int i = 0; i < 60; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(r->hits, 5);  // At 0, 0.25, 0.5, 0.75 and 1 s.
    EXPECT_TRUE(r->IsInvoking("Hit"));
    r->CancelInvoke("Hit");
    // Another second would have brought four more calls.
    for (int i = 0; i < 60; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(r->hits, 5);

    Log::Capture log;
    // An unknown method name is only known at run time, so it ends in a warning and the call is
    // dropped.
    r->Invoke("NoSuchMethod", 0.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchMethod couldn't be called"));
}

}  // namespace
