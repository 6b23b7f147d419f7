/*
 * Runs calls that break the engine's rules: free functions with no runtime, a frame inside a
 * frame, and objects handed to a runtime that does not own them. Tables of Misuse entries go
 * through EXPECT_DEBUG_DEATH, which expects a debug build to die with the given text. The checks
 * after each table confirm that the objects are untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Recorder;

// A debug build stops at each misuse (EXPECT_DEBUG_DEATH); a release build runs the same statement,
// which must then leave everything as it was.
namespace {

struct Misuse {
    const char* name;
    std::function<void()> run;
    // Used as a regular expression, so parentheses in the message have to be escaped.
    const char* says;  ///< What the failure prints.
};

TEST(MisuseTest, FreeCallsWithNoRuntimeRunningDoNothingAndSaySo) {
    // The test means nothing if a runtime is still current, so it stops here in that case.
    ASSERT_EQ(Runtime::Current(), nullptr);
    // A detached object needs no runtime and belongs to this pointer, not to a scene.
    std::unique_ptr<GameObject> raptor = Runtime::CreateDetached("Raptor");
    GameObject* copy = nullptr;
    const Misuse misuses[] = {
        {"Instantiate", [&] { copy = Instantiate(raptor.get()); },
         "Instantiate\\(Raptor\\) was called with no runtime running"},
        {"Instantiate at a pose",
         [&] { copy = Instantiate(raptor.get(), Vector3(1, 0, 0), Quat::Identity()); },
         "Instantiate\\(Raptor\\) was called with no runtime running"},
        {"Destroy", [&] { Destroy(raptor.get()); }, "Destroy\\(Raptor\\) was called with no runtime running"},
        {"DestroyImmediate", [&] { DestroyImmediate(raptor.get()); },
         "DestroyImmediate\\(Raptor\\) was called with no runtime running"},
    };
    Log::Capture log;
    for (const Misuse& m : misuses) {
        SCOPED_TRACE(m.name);
        // In a debug build the statement runs in a child process, so its effects never reach this
        // one. In a release build it runs right here, which is when the checks on copy and raptor
        // after the loop count.
        EXPECT_DEBUG_DEATH(m.run(), m.says);
    }
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(raptor->IsAlive());
#ifdef NDEBUG
    // One error for each of the four calls. A debug build logs them in the child processes, so
    // this capture would not see them.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Instantiate(Raptor) was called with no runtime running"));
#endif
}

class CallsFrameFromUpdate : public Behaviour {
public:
    void Update() override {
        // Only the first Update starts a nested frame; without the counter a nested frame that did
        // run would nest again without end.
        if (calls++ == 0)
            Runtime::Current()->Frame(1 / 60.f);
    }
    int calls = 0;
};

TEST(MisuseTest, AFrameCannotRunInsideAFrameOfTheSameRuntime) {
    Runtime runtime;
    GameObject::Create("Loop")->AddComponent<CallsFrameFromUpdate>();
    EXPECT_DEBUG_DEATH(runtime.Frame(1 / 60.f),
                       "Runtime::Frame was called while a frame of the same runtime runs");
}

TEST(MisuseTest, AnotherRuntimeCannotTakeHoldOfThisRuntimesObjects) {
    EngineTest::RegisterTestComponents();
    Runtime home;
    GameObject* raptor = GameObject::Create("Raptor");
    auto* recorder = raptor->AddComponent<Recorder>();
    Log::Capture quiet;  // The second runtime's creation is itself logged as an error.
    // Created after the objects, so they belong to home while the free functions now act for this
    // runtime.
    Runtime other;
    const Misuse misuses[] = {
        {"Invoke", [&] { recorder->Invoke("Hit", 1.f); },
         "Invoke was called on a behaviour of another runtime"},
        {"Destroy", [&] { Destroy(raptor, 1.f); }, "Destroy was handed an object of another runtime"},
        {"Instantiate", [&] { Instantiate(raptor); },
         "Instantiate was handed an original of another runtime"},
    };
    for (const Misuse& m : misuses) {
        SCOPED_TRACE(m.name);
        EXPECT_DEBUG_DEATH(m.run(), m.says);
    }
    EXPECT_TRUE(raptor->IsAlive());
}

}  // namespace
