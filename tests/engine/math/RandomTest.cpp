/*
 * Runs the random number generator through fixed seeds and checks bounds, evenness and
 * repeatability of what it draws. Most tests build their own RandomGenerator, so their draws do
 * not depend on each other; the facade test instead seeds the shared generator behind Random and
 * steps a private one beside it. Since the seeds are fixed, the statistical limits give the same
 * verdict on each run and fail only when the algorithm or the seeding changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/math/Random.h"
#include "tests/engine/math/MathExpect.h"

using namespace Engine;

namespace {

TEST(RandomRange, EmptyIntRangeGivesItsStart) {
    RandomGenerator random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    // decltype does not evaluate the call, so these lines check which overload is picked without
    // drawing a number.
    static_assert(std::is_same_v<decltype(Random::Range(5, 5)), int>);
    static_assert(std::is_same_v<decltype(Random::Range(0.f, 1.f)), float>);
}

TEST(RandomRange, IntsStayBelowTheEndAndHitEveryValueEvenly) {
    struct Case {
        int min, max;
    };
    RandomGenerator random(2);
    for (const Case& c : {Case{0, 2}, Case{-3, 4}, Case{10, 16}, Case{-1, 0}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::vector<int> counts(static_cast<size_t>(c.max - c.min), 0);
        // The number of draws grows with the range so that each value is expected 2000 times: [10,
        // 16) has 6 values and gets 12000 draws. The standard deviation of a count is then about
        // 41, which puts the limit of 200 nearly five deviations out.
        const int draws = 2000 * static_cast<int>(counts.size());
        for (int i = 0; i < draws; ++i) {
            const int r = random.Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            ++counts[static_cast<size_t>(r - c.min)];
        }
        for (int n : counts)
            EXPECT_NEAR(n, 2000, 200);
    }
    // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int, so the width has to be worked
    // out in a wider or unsigned type.
    for (int i = 0; i < 1000; ++i) {
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(RandomRange, FloatsStayWithinBothEnds) {
    struct Case {
        float a, b;
    };
    RandomGenerator random(3);
    // {5, -5} shows that the ends may come in either order. For the last case b - a is beyond the
    // range of a float, and the bounds check below rejects an infinite or NaN result.
    for (const Case& c : {Case{0, 1}, Case{-2, 3}, Case{5, -5}, Case{0.1f, 0.7f}, Case{-FLT_MAX, FLT_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each extreme starts at the opposite end, so the first draw replaces it.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            const float r = random.Range(c.a, c.b);
            ASSERT_TRUE(r >= lo && r <= hi) << r;
            seenLo = std::min(seenLo, r);
            seenHi = std::max(seenHi, r);
        }
        // Spread over the whole range, not bunched at one end.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomSeed, SameSeedRepeatsAndDifferentSeedsDiffer) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Kept in a variable because the same draw is compared with both b and c; a second call
        // would move a on and break its step with b.
        const uint32_t ua = a.NextUInt();
        ASSERT_EQ(ua, b.NextUInt());
        // Mixing the kinds of draw shows that each of them moves both generators on by the same
        // amount.
        ASSERT_EQ(a.Range(0.f, 10.f), b.Range(0.f, 10.f));
        ASSERT_EQ(a.Range(-50, 50), b.Range(-50, 50));
        differs = differs || ua != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    RandomGenerator restarted(42);
    // By now a is 300 calls into its sequence, so Seed has to reset the whole state to match a new
    // generator.
    a.Seed(42);
    EXPECT_EQ(a.NextUInt(), restarted.NextUInt());
    EXPECT_EQ(RandomGenerator().NextUInt(), RandomGenerator(RandomGenerator::kDefaultSeed).NextUInt());
    RandomGenerator zero(0);
    // One draw may well be zero, so two are combined; the result is zero only if both are, as with
    // a state stuck at zero.
    EXPECT_NE(zero.NextUInt() | zero.NextUInt(), 0u);
}

TEST(RandomSeed, SequenceNeverChangesBetweenBuilds) {
    // Replays and seeded spawns depend on these exact numbers.
    RandomGenerator random(0);
    const uint32_t expected[] = {0xDEC9045Du, 0x9A089D75u, 0xAB77D362u, 0xC3E16405u};
    for (uint32_t e : expected)
        EXPECT_EQ(random.NextUInt(), e);
}

TEST(RandomFacade, SharesOneSeedableGenerator) {
    // From here each line must draw once from both sides in the same order, or later comparisons
    // fall out of step.
    Random::Seed(99);
    RandomGenerator same(99);
    EXPECT_EQ(Random::value(), same.Value());
    EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
    EXPECT_EQ(Random::Range(-1.f, 1.f), same.Range(-1.f, 1.f));
    EXPECT_TRUE(EngineTest::Near(Random::onUnitSphere(), same.OnUnitSphere(), 0.f));
    EXPECT_EQ(Random::Global().NextUInt(), same.NextUInt());
}

TEST(RandomValue, CoversZeroToOneInclusive) {
    RandomGenerator random(5);
    float lo = 1, hi = 0;
    // With 20000 draws the chance that none falls in the lowest thousandth is about e^-20.
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_TRUE(v >= 0.f && v <= 1.f) << v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
}

TEST(RandomShapes, PointsAndRotationsAreSpreadUniformly) {
    RandomGenerator random(6);
    const int n = 20000;
    // Choosing the radius uniformly instead would give a mean of 1/2 for both shapes, with points
    // crowded at the centre, so the means tell the two apart.
    double ballRadius = 0, discRadius = 0;
    Vector3 sphereMean(0.f), forwardMean(0.f);
    for (int i = 0; i < n; ++i) {
        const Vector3 inBall = random.InsideUnitSphere();
        ASSERT_LE(glm::length(inBall), 1.f);
        ballRadius += glm::length(inBall);

        const Vector3 onSphere = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(onSphere), 1.f, 1e-5f);
        sphereMean += onSphere;

        const Vector2 inDisc = random.InsideUnitCircle();
        ASSERT_LE(glm::length(inDisc), 1.f);
        discRadius += glm::length(inDisc);

        const Quaternion q = random.Rotation();
        ASSERT_NEAR(glm::length(q), 1.f, 1e-5f);
        // A uniform rotation carries a fixed direction to a uniform point on the sphere, so these
        // vectors should cancel out just as the sphere points do.
        forwardMean += q * Vector3(0, 0, 1);
    }
    // Uniform fill puts the mean radius at 3/4 of a ball and 2/3 of a disc.
    EXPECT_NEAR(ballRadius / n, 0.75, 0.01);
    EXPECT_NEAR(discRadius / n, 2.0 / 3.0, 0.01);
    EXPECT_LT(glm::length(sphereMean / float(n)), 0.02f);
    EXPECT_LT(glm::length(forwardMean / float(n)), 0.02f);
}

}  // namespace
