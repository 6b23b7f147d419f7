/*
 * Checks how sequences, the engine's coroutines, start, wait and end. A Recorder serves merely as
 * host: StartSequence runs the body up to its first wait, and later frames of the fixture's
 * runtime resume it. The small coroutines below leave their progress in counters or logs owned by
 * the test, so the tests can tell exactly how far each one got. The rest covers what ends a
 * sequence: its name being stopped, or its object being deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Recorder;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { EngineTest::RegisterTestComponents(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    Runtime runtime;
};

// Counts before it waits, so the counter reads 1 as soon as the sequence starts and grows by one
// with each resume. It has no end of its own and runs until something stops it.
Sequence CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

Sequence Child(std::vector<std::string>* log) {
    log->push_back("child start");
    // 0.05 s equals three frames of 1/60 s. The test runs four, so rounding in the sum cannot
    // decide the result.
    co_await WaitForSeconds(0.05f);
    log->push_back("child end");
}

Sequence Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent after child");
    // The log stops at four entries, so this condition stays false and keeps Parent alive for the
    // IsSequenceRunning check.
    co_await WaitUntil([log] { return log->size() > 100; });
}

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    int n = 0;
    r->StartSequence("Count", CountFrames(&n));
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(SequenceTest, AwaitedSequenceRunsToItsEndInsideTheOuterOne) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    std::vector<std::string> log;
    r->StartSequence("Parent", Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frames(4);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "parent after child");
    EXPECT_TRUE(r->IsSequenceRunning("Parent"));
}

TEST_F(SequenceTest, EndsOnDeactivationButNotOnDisabling) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    int n = 0;
    r->StartSequence("Count", CountFrames(&n));
    r->SetEnabled(false);
    Frames(2);
    // One count at the start plus one for each of two frames.
    EXPECT_EQ(n, 3) << "a disabled behaviour's sequences go on";
    go->SetActive(false);
    // Switching the object back on does not revive the sequence, so the count stays at 3 through
    // the next two frames.
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(n, 3) << "deactivating the object ends them";
    EXPECT_FALSE(r->IsSequenceRunning("Count"));
}

TEST_F(SequenceTest, StoppingANameStopsEverySequenceOfThatName) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    int shakes = 0, other = 0;
    r->StartSequence("Shake", CountFrames(&shakes));
    r->StartSequence("Shake", CountFrames(&shakes));
    r->StartSequence("Other", CountFrames(&other));
    Frames(1);
    r->StopSequence("Shake");
    Frames(2);
    // Both "Shake" sequences share this counter: 2 at the start and 2 in the single frame before
    // the stop. The other one reaches 4 alone, with 1 at the start and 3 frames.
    EXPECT_EQ(shakes, 4);
    EXPECT_EQ(other, 4);
}

TEST_F(SequenceTest, DestroyingTheHostEndsItsSequences) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    int n = 0;
    r->StartSequence("Count", CountFrames(&n));
    Destroy(go);
    Frames(3);
    EXPECT_EQ(n, 2);  // The frame of the Destroy call still resumes it once.
}

TEST_F(SequenceTest, WaitKindsResumeAtTheirPlaceInTheFrame) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    std::vector<std::string> log;
    Completion done;
    // The lambda takes parameters and captures nothing, because the closure is a temporary that is
    // gone after this statement, while parameters are copied into the coroutine and last as long
    // as it does.
    r->StartSequence("Waits", [](std::vector<std::string>* log, Completion done) -> Sequence {
        co_await WaitForFixedUpdate();
        log->push_back("fixed");
        co_await WaitForEndOfFrame();
        log->push_back("end of frame");
        co_await WaitFor(done);
        log->push_back("signal");
        co_await WaitForSecondsRealtime(0.1f);
        log->push_back("realtime");
    }(&log, done));
    Frames(2);  // The first frame holds no fixed step (1/60 s < 0.02 s).
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "end of frame"}));
    Time::timeScale = 0.f;
    done.Signal();
    Frames(1);
    EXPECT_EQ(log.back(), "signal");
    // 0.1 s of real time is six frames of 1/60 s; the seventh leaves room for rounding.
    Frames(7);
    EXPECT_EQ(log.back(), "realtime") << "real time runs at time scale 0";
}

TEST_F(SequenceTest, ASequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    int after = 0;
    r->StartSequence("Self", [](GameObject* go, int* after) -> Sequence {
        co_await NextFrame();
        go->SetActive(false);
        ++*after;  // Runs on to its next wait, then ends.
        co_await NextFrame();
        ++*after;
    }(go, &after));
    Frames(3);
    EXPECT_EQ(after, 1);
}

}  // namespace
