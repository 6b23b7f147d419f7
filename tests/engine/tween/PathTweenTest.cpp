/*
 * Drives path tweens with fixed time steps and checks where the target stands, how long a play
 * lasts and when its completion fires. The fixture registers a TweenSystem with its own Runtime,
 * and Frames advances both by sixtieths of a second, so expected positions follow from frame
 * counts and not from a real clock. A test starts a tween through Tweens::Path, runs frames and
 * reads the transform back. Where an exact end is expected, a frame or two extra absorbs rounding
 * in the summed steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

class Host final : public Behaviour {};

class PathTweenTest : public ::testing::Test {
protected:
    PathTweenTest() { runtime.AddModule(&tweens, 10); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    Runtime runtime;
    TweenSystem tweens;
};

const std::vector<Vector3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

// Records where the walker stands each time a part's completion resumes it.
Sequence WalkParts(PathTween* tween, Transform* walker, std::vector<std::pair<int, int>> parts,
                   std::vector<Vector3>* arrivals) {
    // The parts are taken by value because the coroutine outlives the temporary list its caller
    // passes; tween, walker and arrivals are bare pointers and must outlive the sequence.
    for (auto [from, to] : parts) {
        tween->PlayPart(from, to);
        // Asked for after PlayPart, so that the wait is on the play just started and not on the
        // one before it.
        co_await WaitFor(tween->completion());
        arrivals->push_back(walker->position());
    }
}

TEST_F(PathTweenTest, PartialPlaysEndExactlyOnTheirWaypointAndSignalOncePerPlay) {
    GameObject* go = GameObject::Create("Walker");
    auto* host = go->AddComponent<Host>();
    PathTweenOptions o;
    o.startPaused = true;
    o.autoKill = false;
    auto t = Tweens::Path(go->transform(), kSquare, 6.f, o);  // 30 m in 6 s: 5 m/s.
    Frames(5);
    EXPECT_EQ(go->transform()->position(), Vector3(0.f)) << "created paused";

    // A part lasts its share of the whole path's 6 s, by length along the curve.
    const TweenPath& path = t->path();
    // Waypoint k lies at knot k + 1, so share(0) measures from knot 1 to knot 2. A side of exactly
    // a third of the length would get 2 s.
    const auto share = [&](int k) {
        return 6.f * (path.KnotDistance(k + 2) - path.KnotDistance(k + 1)) / path.length();
    };
    const auto framesFor = [](float seconds) { return static_cast<int>(std::ceil(seconds * 60.f)); };
    t->PlayPart(0, 1);
    EXPECT_NEAR(t->duration(), share(0), 1e-5f);
    Completion first = t->completion();
    // Stops one frame short of the rounded-up duration; the two frames after that step over the
    // end.
    Frames(framesFor(share(0)) - 1);
    EXPECT_FALSE(first.IsDone());
    Frames(2);
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(go->transform()->position(), kSquare[1]) << "bit for bit on the waypoint";

    // A sequence walking two more parts resumes once per part and stands on each end waypoint.
    std::vector<Vector3> arrivals;
    host->StartSequence("Walk", WalkParts(t.get(), go->transform(), {{1, 2}, {2, 3}}, &arrivals));
    Frames(framesFor(share(1)) + 1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], kSquare[2]);
    Frames(framesFor(share(2)) + 1);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1], kSquare[3]);
    EXPECT_TRUE(t->isActive()) << "kept after completion";
    Frames(30);
    EXPECT_EQ(arrivals.size(), 2u) << "completion is not raised again without a new play";
}

TEST_F(PathTweenTest, PartNumbersMinusOneMeanStartPositionAndPathEnd) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition({0, 0, -10});
    PathTweenOptions o;
    o.type = PathType::Linear;
    o.closed = true;
    o.startPaused = true;
    o.autoKill = false;
    auto t = Tweens::Path(go->transform(), kSquare, 5.f, o);  // Start position -10 z, then a 40 m loop.
    // At 10 m/s, -1 to 0 is the 10 m lead-in, 2 to -1 covers two sides (2 to 3, then 3 back to 0)
    // in 2 s, and 0 to 3 covers three sides in 3 s.
    struct Case {
        int from, to;
        Vector3 end;
        float seconds;
    };
    // Whole path 50 m in 5 s: lead-in 10 m = 1 s, each side 1 s, closing side back to waypoint 0.
    for (const Case& c :
         {Case{-1, 0, kSquare[0], 1.f}, Case{2, -1, kSquare[0], 2.f}, Case{0, 3, kSquare[3], 3.f}}) {
        t->PlayPart(c.from, c.to);
        EXPECT_NEAR(t->duration(), c.seconds, 1e-4f) << c.from << " to " << c.to;
        Frames(static_cast<int>(c.seconds * 60.f) + 2);
        EXPECT_EQ(go->transform()->position(), c.end) << c.from << " to " << c.to;
    }
    Log::Capture log;
    // Playing from a later waypoint to an earlier one is refused: the call returns false and logs
    // an error.
    EXPECT_FALSE(t->PlayPart(3, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot play from waypoint 3 to waypoint 1"));
}

TEST_F(PathTweenTest, SpeedBasedTweenKeepsAnEvenPaceOnACurve) {
    GameObject* go = GameObject::Create("Walker");
    PathTweenOptions o;
    o.timeBase = TimeBase::Speed;
    o.ease = Ease::InOutCubic;  // Ignored: a speed is linear.
    const std::vector<Vector3> bend = {{0, 0, 0}, {4, 0, 6}, {12, 0, 4}, {14, 0, 14}, {4, 0, 20}};
    auto t = Tweens::Path(go->transform(), bend, 5.f, o);
    Frames(1);
    Vector3 previous = go->transform()->position();
    float slowest = 1e9f, fastest = 0.f;
    while (t->isPlaying()) {
        Frames(1);
        // The frame that ends the tween may cover less than a full step, which would make slowest
        // too small.
        if (!t->isPlaying())
            break;
        // Metres moved in one frame times 60 gives metres per second; at an even 5 m/s a frame
        // moves about 0.083 m.
        const float step = glm::length(go->transform()->position() - previous) * 60.f;
        slowest = std::min(slowest, step);
        fastest = std::max(fastest, step);
        previous = go->transform()->position();
    }
    EXPECT_NEAR(slowest, 5.f, 0.05f);
    EXPECT_NEAR(fastest, 5.f, 0.05f);
    EXPECT_EQ(go->transform()->position(), bend.back());
    EXPECT_NEAR(t->wholeDuration(), t->path().length() / 5.f, 1e-5f);
    EXPECT_GT(t->path().length(), 30.f) << "the curve is longer than its chords";
}

TEST_F(PathTweenTest, TimeScalesOfTheTweenAndTheGame) {
    GameObject* go = GameObject::Create("Walker");
    PathTweenOptions o;
    o.type = PathType::Linear;
    o.timeBase = TimeBase::Speed;
    // At 6 m/s the 100 m take over 16 s, so the tween is still under way at each check: 6 m after
    // one second, then 12 m more at double scale makes 18.
    auto t = Tweens::Path(go->transform(), {{0, 0, 0}, {0, 0, 100}}, 6.f, o);
    Frames(60);
    EXPECT_NEAR(go->transform()->position().z, 6.f, 1e-3f);
    t->timeScale = 2.f;
    Frames(60);
    EXPECT_NEAR(go->transform()->position().z, 18.f, 1e-3f);
    Time::timeScale = 0.f;
    Frames(60);
    EXPECT_NEAR(go->transform()->position().z, 18.f, 1e-3f) << "game time stands still";
    // This is static state that outlives the fixture, so it is put back for later tests.
    Time::timeScale = 1.f;
}

TEST_F(PathTweenTest, PausingOneTargetLeavesAnotherRunningAndKillReleasesWaiters) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    PathTweenOptions o;
    o.type = PathType::Linear;
    auto ta = Tweens::Path(a->transform(), {{0, 0, 10}}, 1.f, o);
    auto tb = Tweens::Path(b->transform(), {{0, 0, 10}}, 1.f, o);
    Frames(6);
    EXPECT_EQ(Tweens::Pause(a), 1) << "the object answers for its transform's tween";
    const float aStop = a->transform()->position().z;
    Frames(12);
    EXPECT_EQ(a->transform()->position().z, aStop);
    EXPECT_GT(b->transform()->position().z, aStop);
    EXPECT_EQ(Tweens::Play(a->transform()), 1);
    Frames(2);
    EXPECT_GT(a->transform()->position().z, aStop);

    // Taken before the kill, as a waiting sequence would hold it. The kill finishes the
    // completion, yet the tween does not count as complete.
    Completion waiting = ta->completion();
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_TRUE(waiting.IsDone()) << "a killed tween does not leave a sequence waiting";
    EXPECT_FALSE(ta->isComplete());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
}

TEST_F(PathTweenTest, OrientsAlongThePathWithLockedAxesAndLockedPositions) {
    GameObject* go = GameObject::Create("Walker");
    PathTweenOptions o;
    o.type = PathType::Linear;
    o.orientToPath = true;
    o.lockRotation = AxisX;  // Stays level on a climb.
    o.lockPosition = AxisY;
    // The path goes 10 along X and 10 up. Locking position Y keeps the height at 0, and locking
    // rotation X drops the pitch, which leaves only the 90 degree turn.
    auto t = Tweens::Path(go->transform(), {{10, 10, 0}}, 1.f, o);
    Frames(30);
    const Vector3 euler = go->transform()->eulerAngles();
    EXPECT_NEAR(euler.y, 90.f, 1e-3f) << "facing +X";
    // Folds the angle into -180..180, so that a pitch reported as 359.9999 compares as nearly 0.
    EXPECT_NEAR(std::fmod(euler.x + 180.f, 360.f) - 180.f, 0.f, 1e-3f);
    EXPECT_EQ(go->transform()->position().y, 0.f);
    EXPECT_NEAR(go->transform()->position().x, 5.f, 0.1f);
}

TEST_F(PathTweenTest, DestroyedTargetEndsItsTween) {
    GameObject* go = GameObject::Create("Walker");
    auto t = Tweens::Path(go->transform(), {{0, 0, 10}}, 1.f);
    Destroy(go);
    Frames(2);
    // The handle can still be asked after its target is gone, and the system must have let go of
    // the tween too.
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
