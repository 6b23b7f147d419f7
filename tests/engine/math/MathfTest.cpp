/*
 * Pins down the scalar Mathf helpers, mostly with tables of inputs and expected results, covering
 * ordinary values, ties, range ends and degenerate arguments. EXPECT_EQ is used where a result
 * must be exact, such as landing on a target, and a tolerance where rounding is acceptable. The
 * state shared between calls is the frame delta time, which SmoothDamp falls back on; the last
 * test changes it and puts it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/math/RandomGenerator.h"

using namespace Engine;

namespace {

TEST(MathfRound, HalvesGoToEven) {
    struct Case {
        float in, out;
    };
    // 2.4999998 and 2.5000002 are the floats next to 2.5, so they show that only an exact half
    // goes to the even neighbour. The -0.5 case may give -0, which compares equal to 0.
    const Case cases[] = {{2.5f, 2},   {3.5f, 4},       {-2.5f, -2},     {0.5f, 0},   {1.5f, 2}, {-0.5f, 0},
                          {-1.5f, -2}, {2.4999998f, 2}, {2.5000002f, 3}, {-7.6f, -8}, {0.f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(MathfRound, FloorAndCeilGoDownAndUpAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // 3e9 does not fit in an int, and a plain cast of such a value is undefined in C++, so the
    // helpers must clamp before converting. NaN has no nearest limit and maps to 0.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
    // This float is exactly INT_MIN, the lowest value that still fits.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to and including 180, so a half turn reads +180 in either
    // direction. From 0 to 270 the raw difference is past 180, so 360 comes off and leaves -90.
    // 180.0001 is just past the half turn and flips to the negative side.
    const Case cases[] = {{0, 90, 90},
                          {0, 270, -90},
                          {10, 350, -20},
                          {350, 10, 20},
                          {0, 180, 180},
                          {180, 0, 180},
                          {0, -180, 180},
                          {0, 540, 180},
                          {720, 10, 10},
                          {0, -190, 170},
                          {-400, 400, 80},
                          {45, 45, 0},
                          {0, 180.0001f, -179.9999f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
}

TEST(MathfAngles, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, out;
    };
    // Negative input wraps upwards: -10 becomes 350. For -1e-6, adding 360 rounds to 360 itself in
    // float, which is outside the range, so the result must be 0. A zero or negative length gives
    // 0.
    const Case cases[] = {{370, 360, 10},   {-10, 360, 350},  {360, 360, 0}, {-360, 360, 0}, {5.5f, 2, 1.5f},
                          {-0.5f, 2, 1.5f}, {-1e-6f, 360, 0}, {0, 360, 0},   {1, 0, 0},      {1, -3, 0}};
    for (const Case& c : cases) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.out) << c.t << " mod " << c.length;
        // With a length of 0 or less there is no range to be inside, and the result 0 would fail
        // this check.
        if (c.length > 0) {
            EXPECT_LT(r, c.length);
        }
    }
}

TEST(MathfAngles, LerpAngleGoesTheShortWay) {
    struct Case {
        float a, b, t, out;
    };
    // The result is a plus the clamped share of the shortest turn and is not wrapped: 350 to 10 at
    // one half gives 350 + 10 = 360. For -170 to 170 the turn is -20, and a quarter of it gives
    // -175. Whole extra turns vanish, so 90 to 810 stays at 90.
    const Case cases[] = {{10, 350, 0.5f, 0},      {350, 10, 0.5f, 360}, {0, 270, 0.5f, -45},
                          {0, 90, 2.f, 90},        {0, 90, -1.f, 0},     {90, 90 + 720, 0.5f, 90},
                          {-170, 170, 0.25f, -175}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.out, 1e-4f) << c.a << " -> " << c.b << " at " << c.t;
    }
}

TEST(MathfAngles, MoveTowardsAngleStepsTheShortWayAndLands) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
    // A step larger than the 20 degrees left returns the target as given, 10 and not 370. The next
    // line checks that no rounding from adding a difference creeps in.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_EQ(Mathf::MoveTowardsAngle(0.1f, 0.3f, 1), 0.3f);
}

TEST(MathfInterpolation, LerpFamilyClampsWhereNamed) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // The ends may be in descending order: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    // Equal ends would divide zero by zero; the answer is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2 * t): at 0.25 that is 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 7), 10);
}

TEST(MathfInterpolation, MoveTowardsAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(Mathf::MoveTowards(0.1f, 0.7f, 5), 0.7f);
    struct Case {
        float t, out;
    };
    // With length 2 the wave repeats every 4: it rises to 2 and falls again, so 3 and 5 both give
    // 1. -0.5 acts like 3.5, on the falling side, and gives 0.5.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{3, 1}, Case{4, 0}, Case{5, 1}, Case{-0.5f, 0.5f}}) {
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 2), c.out) << c.t;
    }
}

TEST(MathfClamp, PicksIntOrFloatByArguments) {
    // All-int arguments stay int. A single float or double among them makes the result float, so a
    // double does not widen it.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(2.0, 0, 1)), float>);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0, 1), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.25f, 0.f, 1.f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-2), 0);
}

TEST(MathfCompare, SignAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the size of the values, so 0.5 is negligible at a million. Close to
    // zero it is tight enough to tell 1e-7 from 0.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0, 0));
    EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0, 1e-7f));
}

TEST(MathfText, WritesTheShortestRoundTripForm) {
    struct Case {
        float v;
        const char* text;
    };
    // Just enough digits are written to read the same float back, so 1/3 needs eight of them.
    // Negative zero keeps its sign.
    const Case cases[] = {
        {0.1f, "0.1"},           {2, "2"},         {-1.5f, "-1.5"}, {100, "100"}, {1.f / 3.f, "0.33333334"},
        {1e20f, "1e+20"},        {1e-7f, "1e-07"}, {0, "0"},        {-0.f, "-0"}, {16777216, "16777216"},
        {Mathf::Infinity, "inf"}};
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::ToText(c.v), c.text);

    // Multiplying two random values varies the magnitude as well as the sign. The text must parse
    // back to the identical float, hence no tolerance.
    RandomGenerator random(11);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(-1e6f, 1e6f) * random.Value();
        const std::string text = Mathf::ToText(v);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
}

TEST(MathfFrameDeltaTime, DefaultsToFiftyHertzAndFollowsTheFrameLoop) {
    EXPECT_FLOAT_EQ(Mathf::FrameDeltaTime(), 0.02f);
    Mathf::SetFrameDeltaTime(0.1f);
    // SmoothDamp updates the velocity through the reference, so each call needs its own variable
    // starting at 0 for the two results to be comparable.
    float velocityDefault = 0, velocityExplicit = 0;
    const float withDefault = Mathf::SmoothDamp(0, 10, velocityDefault, 0.3f);
    const float withExplicit = Mathf::SmoothDamp(0, 10, velocityExplicit, 0.3f, Mathf::Infinity, 0.1f);
    // Put the default back before checking, since the setting outlives this test.
    Mathf::SetFrameDeltaTime(0.02f);
    EXPECT_EQ(withDefault, withExplicit);
    EXPECT_EQ(velocityDefault, velocityExplicit);
}

}  // namespace
