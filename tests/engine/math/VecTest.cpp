/*
 * Checks the vector helpers against results worked out by hand, with attention to inputs that have
 * no direction or no length. Each test calls pure functions and shares no state with the others. A
 * tolerance of 0 marks results that must be exact, and a small one marks those that may carry
 * rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector.h"
#include "tests/engine/math/MathExpect.h"

using namespace Engine;
using EngineTest::Near;

namespace {

TEST(Vec, NormalizedKeepsZeroAndTinyVectorsAtZero) {
    EXPECT_TRUE(Near(Vec::Normalized(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0), 1e-6f));
    EXPECT_TRUE(Near(Vec::Normalized(Vector2(0, -2)), Vector2(0, -1), 0.f));
    // Dividing by the length would fail here: 1e-30 squared underflows to zero in a float. The
    // length of 1e-7 can still be computed, so a test for exactly zero would not be enough.
    for (const Vector3& v : {Vector3(0.f), Vector3(1e-7f, 0, 0), Vector3(1e-30f, 1e-30f, 1e-30f)}) {
        EXPECT_TRUE(Near(Vec::Normalized(v), Vector3(0.f), 0.f)) << v.x;
    }
}

TEST(Vec, AnglesAreDegreesAndSignedClockwiseAboutTheAxis) {
    // One number serves both functions, as Angle should give its absolute value.
    struct Case {
        Vector3 from, to, axis;
        float signedDegrees;
    };
    const Case cases[] = {
        {Vec::forward(), Vec::right(), Vec::up(), 90},    // Yawing right is positive about up.
        {Vec::right(), Vec::forward(), Vec::up(), -90},   //
        {Vec::forward(), Vec::down(), Vec::right(), 90},  // Pitching down is positive about right.
        {Vec::right(), Vec::up(), Vec::forward(), 90},    //
        {Vec::forward(), Vec::forward() * 5.f, Vec::up(), 0}, {Vec::forward(), Vec::back(), Vec::up(), 180},
        {Vector3(1, 0, 1), Vector3(0, 0, 3), Vec::up(), -45}, {Vector3(0.f), Vec::up(), Vec::up(), 0},
    };
    // Lengths must not matter, as in the case scaled by 5. For opposite vectors the cross product
    // is zero and gives no sign, and the expected answer is +180. A zero vector counts as an angle
    // of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.signedDegrees);
        EXPECT_NEAR(Vec::Angle(c.from, c.to), std::abs(c.signedDegrees), 1e-4f);
        EXPECT_NEAR(Vec::SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-4f);
    }
    // A hundredth of a degree survives, where acos of the dot product would round it away.
    const float tiny = 0.01f * 3.14159265f / 180.f;
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to 1 in a float; the angle is
    // left only in x, about 1.7e-4.
    EXPECT_NEAR(Vec::Angle(Vec::forward(), Vector3(std::sin(tiny), 0, std::cos(tiny))), 0.01f, 1e-5f);
    EXPECT_NEAR(Vec::Angle(Vector2(1, 0), Vector2(-1, 1)), 135.f, 1e-4f);
    EXPECT_EQ(Vec::Angle(Vector2(0.f), Vector2(1, 0)), 0.f);
}

TEST(Vec, ProjectionsSplitAVectorAlongAndAcrossANormal) {
    const Vector3 v(1, 2, 3);
    // The normal need not have unit length. For (1, 1, 0) the dot product is 3 and the squared
    // length 2, so v projects to 1.5 times the normal.
    EXPECT_TRUE(Near(Vec::Project(v, Vector3(0, 7, 0)), Vector3(0, 2, 0), 1e-6f));
    EXPECT_TRUE(Near(Vec::Project(v, Vector3(1, 1, 0)), Vector3(1.5f, 1.5f, 0), 1e-6f));
    EXPECT_TRUE(Near(Vec::ProjectOnPlane(v, Vector3(0, -3, 0)), Vector3(1, 0, 3), 1e-6f));
    // A zero normal gives a zero projection and leaves v whole on the plane, so the two parts
    // still add up to v.
    EXPECT_TRUE(Near(Vec::Project(v, Vector3(0.f)), Vector3(0.f), 0.f));
    EXPECT_TRUE(Near(Vec::ProjectOnPlane(v, Vector3(0.f)), v, 0.f));
}

TEST(Vec, ClampMagnitudeAndMoveTowardsLimitLength) {
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0), 1e-6f));
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(3, 4, 0), 6.f), Vector3(3, 4, 0), 0.f));
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(3, 4, 0), 0.f), Vector3(0.f), 0.f));

    const Vector3 target(0.1f, 0.7f, -0.3f);
    // The step of 5 exceeds the distance of about 0.77, so the target itself must come back,
    // without the rounding that scaling and adding could bring.
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0.f), target, 5), target, 0.f));
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0.f), Vector3(0, 0, 10), 4), Vector3(0, 0, 4), 1e-6f));
    // No distance and no step: dividing by the distance would give NaN.
    EXPECT_TRUE(Near(Vec::MoveTowards(target, target, 0), target, 0.f));
}

TEST(Vec, LerpScaleReflectAndDistance) {
    EXPECT_TRUE(Near(Vec::Lerp(Vector3(0.f), Vector3(10, 20, 30), 0.5f), Vector3(5, 10, 15), 0.f));
    // A factor of 2 is clamped to 1 and ends on the target, while LerpUnclamped below carries on
    // past the start for -1.
    EXPECT_TRUE(Near(Vec::Lerp(Vector3(0.f), Vector3(10, 20, 30), 2.f), Vector3(10, 20, 30), 0.f));
    EXPECT_TRUE(Near(Vec::LerpUnclamped(Vector2(0.f), Vector2(1, 2), -1.f), Vector2(-1, -2), 0.f));
    EXPECT_TRUE(Near(Vec::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18), 0.f));
    // The dot product with up is -1, so twice up is added: (1, -1, 0) becomes (1, 1, 0).
    EXPECT_TRUE(Near(Vec::Reflect(Vector3(1, -1, 0), Vec::up()), Vector3(1, 1, 0), 0.f));
    EXPECT_FLOAT_EQ(Vec::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.f);
    EXPECT_FLOAT_EQ(Vec::SqrMagnitude(Vector2(3, 4)), 25.f);
}

}  // namespace
