/*
 * Steps the SmoothDamp functions frame by frame, feeding each result and the velocity back in as a
 * game loop would. The velocity is state owned by the caller: it starts at zero, is passed by
 * reference and must survive between calls. Long runs check that a value closes in on its target
 * without passing it, while single calls cover the edge cases of a step that is too large and a
 * frame of no length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

using namespace Engine;
using EngineTest::Near;

namespace {

constexpr float kDt = 1.f / 60.f;

// Also used by the angle test, where start and target are degrees.
struct FloatCase {
    float start, target, smoothTime;
};
// The cases cover both directions, a very small gap and a smooth time of zero, which must not lead
// to a division by zero.
const FloatCase kFloatCases[] = {
    {0, 10, 0.3f}, {10, 0, 0.3f}, {-5, 5, 1.f}, {0, 1e-3f, 0.3f}, {100, -250, 0.05f}, {0, 1, 0.f},
};

TEST(SmoothDamp, FloatApproachesMonotonicallyWithoutOvershoot) {
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " over " << c.smoothTime);
        float value = c.start, velocity = 0;
        // Multiplying by the side makes the remaining distance positive until the target is
        // passed, whichever way the value moves. Going from 10 to 0 the side is -1, so at 4 the
        // check sees (0 - 4) * -1 = 4.
        const float side = c.target > c.start ? 1.f : -1.f;
        float gap = std::abs(c.target - c.start);
        // Ten smooth times plus half a second: 0.3 gives 3.5 seconds, about 210 frames, and a
        // smooth time of zero still gets 30.
        const int frames = static_cast<int>(std::ceil((10.f * c.smoothTime + 0.5f) / kDt));
        for (int i = 0; i < frames; ++i) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, Mathf::Infinity, kDt);
            ASSERT_GE((c.target - value) * side, 0.f) << "passed the target on frame " << i;
            ASSERT_LE(std::abs(c.target - value), gap) << "moved away on frame " << i;
            // The gap tightens on each frame, so the next step is held to the last distance and
            // not to the starting one.
            gap = std::abs(c.target - value);
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(SmoothDamp, StepThatWouldPassTheTargetLandsOnItAndStops) {
    float velocity = 100;  // Far more than it needs to cover the last metre in one frame.
    EXPECT_EQ(Mathf::SmoothDamp(9, 10, velocity, 0.3f, Mathf::Infinity, kDt), 10);
    EXPECT_EQ(velocity, 0);
    // Starts on the target with the velocity the call above has just cleared, so nothing may move.
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, Mathf::Infinity, kDt), 10);
    EXPECT_EQ(velocity, 0);

    Vector3 velocity3(0, 0, -100);
    EXPECT_TRUE(Near(Mathf::SmoothDamp(Vector3(0, 0, 1), Vector3(0.f), velocity3, 0.3f, Mathf::Infinity, kDt),
                     Vector3(0.f), 0.f));
    EXPECT_TRUE(Near(velocity3, Vector3(0.f), 0.f));
}

TEST(SmoothDamp, AngleTakesTheShortWayWithoutOvershoot) {
    const FloatCase cases[] = {
        {350, 10, 0.3f}, {10, 350, 0.3f}, {0, 180, 0.5f}, {720, 5, 0.2f}, {-30, 300, 0.4f}};
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        float value = c.start, velocity = 0;
        // The signed short way round: 350 to 10 is +20, and 720 to 5 is +5.
        const float initial = Mathf::DeltaAngle(c.start, c.target);
        for (int i = 0; i < 600; ++i) {
            value = Mathf::SmoothDampAngle(value, c.target, velocity, c.smoothTime, Mathf::Infinity, kDt);
            const float left = Mathf::DeltaAngle(value, c.target);
            // The product turns negative once the remaining angle changes sign, which means the
            // target was passed.
            ASSERT_GE(left * initial, 0.f) << "passed the target on frame " << i;
            ASSERT_LE(std::abs(left), std::abs(initial) + 1e-3f) << "moved away on frame " << i;
            // The value runs on without wrapping. From 350 towards 10 it ends near 370; jumping to
            // 10 would count as a move of 340 and fail.
            ASSERT_LE(std::abs(value - c.start), std::abs(initial) + 1e-3f)
                << "went the long way on frame " << i;
        }
        EXPECT_NEAR(Mathf::DeltaAngle(value, c.target), 0.f, 1e-3f);
    }
}

TEST(SmoothDamp, VectorsApproachAlongTheLineWithoutOvershoot) {
    struct Case {
        Vector3 start, target;
        float smoothTime;
    };
    const Case cases[] = {
        {Vector3(0.f), Vector3(3, -4, 12), 0.3f},
        {Vector3(5, 5, 5), Vector3(-5, 5, 5), 1.f},
        {Vector3(1, 2, 3), Vector3(1, 2, 3.001f), 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.target.x << ", " << c.target.y << ", " << c.target.z);
        Vector3 value = c.start, velocity(0.f);
        const Vector3 path = c.target - c.start;
        float gap = glm::length(path);
        // 900 frames are 15 seconds, ample for the slowest case with its smooth time of 1.
        for (int i = 0; i < 900; ++i) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, Mathf::Infinity, kDt);
            // The dot product measures what is left along the path and turns negative beyond the
            // target.
            ASSERT_GE(glm::dot(c.target - value, path), 0.f) << "passed the target on frame " << i;
            ASSERT_LE(glm::length(c.target - value), gap + 1e-6f) << "moved away on frame " << i;
            // Taking away the part along the path leaves the sideways drift, which should be
            // rounding error at most.
            ASSERT_LE(glm::length(Vec::ProjectOnPlane(value - c.start, path)), 1e-4f) << "left the line";
            gap = glm::length(c.target - value);
        }
        EXPECT_TRUE(Near(value, c.target, 1e-3f));
    }

    Vector2 value2(0.f), velocity2(0.f);
    for (int i = 0; i < 300; ++i)
        value2 = Mathf::SmoothDamp(value2, Vector2(2, -1), velocity2, 0.3f, Mathf::Infinity, kDt);
    EXPECT_TRUE(Near(value2, Vector2(2, -1), 1e-3f));
}

TEST(SmoothDamp, NeverExceedsMaxSpeedButReachesIt) {
    const float maxSpeed = 5.f;
    float value = 0, velocity = 0, fastest = 0;
    Vector3 point(0.f), velocity3(0.f);
    float fastest3 = 0;
    // Ten seconds at 5 per second cover at most 50 of the 100 units, so neither value gets near
    // enough to its target to need slowing down.
    for (int i = 0; i < 600; ++i) {
        const float next = Mathf::SmoothDamp(value, 100, velocity, 0.5f, maxSpeed, kDt);
        // Speed is taken from the distance actually moved, not from the velocity the function
        // reports.
        fastest = std::max(fastest, (next - value) / kDt);
        value = next;
        // The target is also 100 away, but on two axes. The limit must hold for the length of the
        // move: 5 on each axis separately could reach about 7.07.
        const Vector3 next3 = Mathf::SmoothDamp(point, Vector3(60, 0, -80), velocity3, 0.5f, maxSpeed, kDt);
        fastest3 = std::max(fastest3, glm::length(next3 - point) / kDt);
        point = next3;
    }
    EXPECT_LE(fastest, maxSpeed * 1.001f);
    EXPECT_GT(fastest, maxSpeed * 0.95f);
    EXPECT_LE(fastest3, maxSpeed * 1.001f);
    EXPECT_GT(fastest3, maxSpeed * 0.95f);
}

TEST(SmoothDamp, PausedFrameMovesNothing) {
    float velocity = 3;
    // Working out a velocity as distance over time would divide by zero here, so the one passed in
    // must come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, Mathf::Infinity, 0.f), 1);
    EXPECT_EQ(velocity, 3);
    velocity = 0;
    // On the target with no time passing, the same division would be 0 / 0 and give NaN.
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0.f), 5);
    EXPECT_EQ(velocity, 0);
}

}  // namespace
