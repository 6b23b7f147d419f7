/*
 * Checks the Quat functions against their angle conventions and against degenerate input. Angles
 * are in degrees, and an Euler triple applies roll about Z, then pitch about X, then yaw about Y.
 * Results are judged by rotating known vectors and comparing with Near, or with SameRotation,
 * which ignores the sign of the quaternion. Zero vectors and zero quaternions are expected to give
 * a usable rotation instead of NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/RandomGenerator.h"
#include "tests/engine/math/MathExpect.h"

using namespace Engine;
using EngineTest::Near;
using EngineTest::SameRotation;

namespace {

// In the cases below X is right, Y is up and Z is forward.
const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// A full turn has to read as 0, so 360 itself is out of range. NaN fails as well.
bool InTurn(float degrees) {
    return degrees >= 0.f && degrees < 360.f;
}

TEST(QuatEuler, SingleAxisTurnsFollowTheClockwiseRule) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The two-angle cases depend on the order. For {90, 90, 0}, pitch takes up to forward and yaw
    // then takes forward to right; yaw first would leave up alone, and the result would be
    // forward.
    const Case cases[] = {
        {{0, 90, 0}, Z, X},    // Yaw right: forward becomes right.
        {{0, -90, 0}, Z, -X},  //
        {{90, 0, 0}, Z, -Y},   // Pitch +90 tilts forward down.
        {{-90, 0, 0}, Z, Y},   //
        {{0, 0, 90}, X, Y},    // Roll +90 lifts right to up.
        {{0, 0, 90}, Y, -X},   //
        {{0, 180, 0}, X, -X},  //
        {{90, 90, 0}, Y, X},   // Pitch applies before yaw.
        {{0, 90, 90}, X, Y},   // Roll applies before yaw.
        {{90, 0, 90}, X, Z},   // Roll applies before pitch.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        EXPECT_TRUE(Near(Quat::Rotate(Quat::Euler(c.euler), c.in), c.out, 1e-6f));
    }
    EXPECT_TRUE(Near(Quat::Rotate(Quat::Euler(0, 90, 0), Vec::forward()), Vec::right(), 1e-6f));
}

TEST(QuatEuler, IsRollThenPitchThenYaw) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 135, 60}, {80, -170, 5}, {200, 33, -290}};
    const Vector3 probes[] = {X, Y, Z, Vector3(0.3f, -0.5f, 0.8f)};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << ", " << e.y << ", " << e.z);
        const Quaternion q = Quat::Euler(e);
        // The overload taking three floats must agree with the vector one exactly.
        EXPECT_TRUE(SameRotation(q, Quat::Euler(e.x, e.y, e.z), 0.f));
        for (const Vector3& v : probes) {
            // Builds the same turn from three separate axis rotations, so a wrong order or sign
            // inside Euler shows up as a mismatch.
            const Vector3 rolled = Quat::Rotate(Quat::AngleAxis(e.z, Z), v);
            const Vector3 pitched = Quat::Rotate(Quat::AngleAxis(e.x, X), rolled);
            const Vector3 yawed = Quat::Rotate(Quat::AngleAxis(e.y, Y), pitched);
            EXPECT_TRUE(Near(Quat::Rotate(q, v), yawed, 1e-5f));
        }
    }
}

TEST(QuatEuler, EulerAnglesReadsBackEachAngleInOneTurn) {
    struct Case {
        Vector3 written, read;
    };
    // The pitches here stay short of vertical, so the angles read back are the ones written,
    // wrapped into one turn: -10 becomes 350 and 370 becomes 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},     {{-10, 370, 0}, {350, 10, 0}},
        {{45, -135, 60}, {45, 225, 60}}, {{-80, 0, -170}, {280, 0, 190}},  {{89, 359, 1}, {89, 359, 1}},
        {{0, 720, -360}, {0, 0, 0}},     {{30, 180, 180}, {30, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "written " << c.written.x << ", " << c.written.y << ", " << c.written.z);
        const Vector3 read = Quat::EulerAngles(Quat::Euler(c.written));
        EXPECT_TRUE(Near(read, c.read, 2e-3f));
        EXPECT_TRUE(InTurn(read.x) && InTurn(read.y) && InTurn(read.z));
    }
}

TEST(QuatEuler, EulerAnglesOfAnyRotationRebuildsIt) {
    RandomGenerator random(7);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = random.Rotation();
        const Vector3 read = Quat::EulerAngles(q);
        ASSERT_TRUE(InTurn(read.x) && InTurn(read.y) && InTurn(read.z))
            << read.x << ", " << read.y << ", " << read.z;
        // Each rotation can also be written with a pitch past vertical and the other two angles
        // half a turn off. EulerAngles must pick the form with pitch from -90 to 90, which reads
        // as 0 to 90 or 270 to 360.
        ASSERT_TRUE(read.x <= 90.f || read.x >= 270.f) << "pitch read beyond vertical: " << read.x;
        // Compares rotations, not angles, because a random rotation has no written triple to
        // match.
        ASSERT_TRUE(SameRotation(Quat::Euler(read), q, 1e-2f));
    }
}

TEST(QuatEuler, TinyNegativeAnglesReadBelowOneTurn) {
    // Adding 360 to an angle as small as -1e-6 rounds to exactly 360 in float, which must not come
    // out as a reading.
    for (float tiny : {-1e-4f, -1e-6f, -1e-9f}) {
        const Vector3 read = Quat::EulerAngles(Quat::Euler(tiny, tiny, tiny));
        EXPECT_TRUE(InTurn(read.x) && InTurn(read.y) && InTurn(read.z))
            << read.x << ", " << read.y << ", " << read.z;
    }
}

TEST(QuatEuler, LookingStraightUpOrDownPutsTheTurnInYaw) {
    struct Case {
        Vector3 written, read;
    };
    // With the pitch vertical, roll and yaw turn about the same line, so only their combination
    // can be recovered. Roll is reported as 0 and yaw takes it all: 30 - 20 = 10 looking down, 30
    // + 20 = 50 looking up.
    const Case cases[] = {
        {{90, 30, 20}, {90, 10, 0}},    // Looking down, roll turns the other way from yaw.
        {{-90, 30, 20}, {270, 50, 0}},  // Looking up, roll and yaw add.
        {{90, 0, 0}, {90, 0, 0}},
        {{270, 200, 0}, {270, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "written " << c.written.x << ", " << c.written.y << ", " << c.written.z);
        const Quaternion q = Quat::Euler(c.written);
        const Vector3 read = Quat::EulerAngles(q);
        EXPECT_TRUE(Near(read, c.read, 2e-2f));
        EXPECT_TRUE(SameRotation(Quat::Euler(read), q, 1e-2f));
    }
}

TEST(QuatEuler, ZeroQuaternionReadsAsNoTurn) {
    // With a tolerance of 0, a NaN from dividing by the zero length would fail here.
    EXPECT_TRUE(Near(Quat::EulerAngles(Quaternion(0, 0, 0, 0)), Vector3(0.f), 0.f));
}

TEST(QuatLookRotation, PointsForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Z, Y},
        {X, Y},
        {-Z, Y},
        {Vector3(0, -1, 1), Y},
        {Vector3(3, 4, -5), Y},
        {Z, Vector3(1, 1, 0)},
        {Vector3(2, 0, 0), Vector3(0, 5, 0)},  // Lengths do not matter.
        {Y, Z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        const Vector3 f = glm::normalize(c.forward);
        EXPECT_TRUE(Near(Quat::Rotate(q, Z), f, 1e-5f));
        // Forward is met exactly, and up only as far as it can be: what counts is the part of up
        // at right angles to forward. For forward Z and up (1, 1, 0) nothing is lost and the view
        // is rolled by 45 degrees.
        EXPECT_TRUE(Near(Quat::Rotate(q, Y), glm::normalize(Vec::ProjectOnPlane(c.up, f)), 1e-5f));
        EXPECT_NEAR(glm::length(q), 1.f, 1e-6f);
    }
}

TEST(QuatLookRotation, MatchesEulerForLevelAndTiltedViews) {
    EXPECT_TRUE(SameRotation(Quat::LookRotation(X), Quat::Euler(0, 90, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(-Z), Quat::Euler(0, 180, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0, -1, 1)), Quat::Euler(45, 0, 0), 1e-3f));
    // Up along X is a view rolled to the right, which is -90 because a positive roll lifts right
    // towards up.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Z, X), Quat::Euler(0, 0, -90), 1e-3f));
}

TEST(QuatLookRotation, DegenerateInputsStillGiveARotation) {
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vector3(0.f)), Quat::Identity(), 0.f));
    // Forward parallel to up leaves the roll undetermined, so only the forward direction and the
    // unit length are checked.
    for (const Vector3& f : {Y, -Y, Vector3(0, 3, 0)}) {
        const Quaternion q = Quat::LookRotation(f, Y);
        EXPECT_TRUE(Near(Quat::Rotate(q, Z), glm::normalize(f), 1e-5f));
        EXPECT_NEAR(glm::length(q), 1.f, 1e-6f);
    }
    EXPECT_TRUE(Near(Quat::Rotate(Quat::LookRotation(X, Vector3(0.f)), Z), X, 1e-5f));
}

TEST(QuatFromToRotation, TurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
        float degrees;  ///< Negative: any.
    };
    // Opposite directions have a zero cross product and so no obvious axis; the Z to -Z and Y to
    // -Y cases cover that. The X * 4 case shows that length does not matter.
    const Case cases[] = {
        {Z, X, 90},       {Z, Z, 0}, {Z, -Z, 180}, {Y, -Y, 180}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2), -1},
        {X * 4.f, Y, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << ", " << c.from.y << ", " << c.from.z);
        const Quaternion q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(Quat::Rotate(q, glm::normalize(c.from)), glm::normalize(c.to), 1e-5f));
        if (c.degrees >= 0) {
            EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), c.degrees, 1e-3f);
        }
    }
    // A level about-face is a pure yaw, so the view stays upright.
    EXPECT_TRUE(Near(Quat::Rotate(Quat::FromToRotation(Z, -Z), Y), Y, 1e-6f));
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vector3(0.f), X), Quat::Identity(), 0.f));
}

TEST(QuatAngle, MeasuresTheTurnBetweenRotations) {
    const Quaternion q = Quat::Euler(10, 20, 30);
    // Rounding can push the dot product of equal rotations slightly above 1, where acos gives NaN.
    // Demanding exactly 0 catches that.
    EXPECT_EQ(Quat::Angle(q, q), 0.f);
    EXPECT_EQ(Quat::Angle(q, -q), 0.f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 170, 0), Quat::Euler(0, -170, 0)), 20.f, 1e-3f);
    // The cosine of half this angle rounds to 1 in float, so an angle taken from the cosine alone
    // would read 0.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(0.01f, Y)), 0.01f, 1e-5f);
    // An extra 37 degree turn is measured as 37 whatever q is, and the axis need not have unit
    // length.
    EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(37, Vector3(1, -2, 0.5f)) * q), 37.f, 1e-3f);
}

TEST(QuatSlerp, InterpolatesTheShortWayAndClamps) {
    const Quaternion a = Quat::Euler(0, 10, 0);
    const Quaternion b = Quat::Euler(0, 350, 0);
    // 350 is the same as -10, so halfway from 10 the short way is 0; the long way would pass
    // through 180.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Identity(), 1e-3f));
    // The negated quaternion is the same rotation, but blending towards it without flipping the
    // sign would go the long way round.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), -Quat::Euler(0, 90, 0), 0.5f),
                             Quat::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.25f),
                             Quat::Euler(0, 22.5f, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.f), a, 1e-4f));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 3.f), b, 1e-4f));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(Quat::Identity(), Quat::Euler(0, 40, 0), 2.f),
                             Quat::Euler(0, 80, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 0.5f), Quat::Identity(), 1e-3f));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 3.f), b, 1e-4f));

    const Quaternion c = Quat::Euler(-30, 200, 75);
    for (float t : {0.f, 0.1f, 0.5f, 0.9f, 1.f}) {
        const Quaternion s = Quat::Slerp(a, c, t);
        EXPECT_NEAR(glm::length(s), 1.f, 1e-6f);
        // Slerp turns at an even rate, so the angle covered is t times the whole. Lerp is only
        // held to unit length here.
        EXPECT_NEAR(Quat::Angle(a, s), t * Quat::Angle(a, c), 1e-3f) << "t " << t;
        EXPECT_NEAR(glm::length(Quat::Lerp(a, c, t)), 1.f, 1e-6f);
    }
    // Nearly equal rotations take the straight-line path without dividing by a vanishing sine.
    const Quaternion near = Quat::AngleAxis(1e-3f, X);
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), near, 0.5f), Quat::AngleAxis(5e-4f, X), 1e-5f));
}

TEST(QuatRotateTowards, StepsByAtMostTheGivenAngle) {
    const Quaternion from = Quat::Identity();
    const Quaternion to = Quat::Euler(0, 90, 0);
    const Quaternion step = Quat::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::Angle(from, step), 30.f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(step, to), 60.f, 1e-3f);
    // A step longer than the 90 degrees left must land on the target and not pass it.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 100), to, 0.f));
    // There is no angle left to divide the step by, so this must not produce NaN.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(to, to, 5), to, 0.f));
}

TEST(QuatInverse, UndoesARotationAndSurvivesZero) {
    const Quaternion q = Quat::Euler(25, -60, 110);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quat::Rotate(Quat::Inverse(q), Quat::Rotate(q, v)), v, 1e-5f));
    // A quaternion that is not of unit length must still be cancelled by its inverse.
    EXPECT_TRUE(SameRotation(Quat::Inverse(q * 2.f) * (q * 2.f), Quat::Identity(), 1e-4f));
    EXPECT_TRUE(SameRotation(Quat::Inverse(Quaternion(0, 0, 0, 0)), Quat::Identity(), 0.f));
    EXPECT_TRUE(SameRotation(Quat::Normalize(Quaternion(0, 0, 0, 0)), Quat::Identity(), 0.f));
    EXPECT_NEAR(glm::length(Quat::Normalize(q * 3.f)), 1.f, 1e-6f);
}

TEST(QuatAngleAxis, AgreesWithSignedAngle) {
    const Vector3 axes[] = {Y, X, Vector3(1, 1, 0)};
    for (const Vector3& axis : axes) {
        // The start vector is projected onto the plane across the axis, so the full turn shows up
        // in SignedAngle. The angles stay within half a turn, since a larger one would read back
        // as its shorter equivalent.
        const Vector3 start = glm::normalize(Vec::ProjectOnPlane(Vector3(0.2f, 0.4f, 1), axis));
        for (float degrees : {30.f, -75.f, 170.f}) {
            // The axis is doubled here to show that its length does not change the angle.
            const Vector3 turned = Quat::Rotate(Quat::AngleAxis(degrees, axis * 2.f), start);
            EXPECT_NEAR(Vec::SignedAngle(start, turned, axis), degrees, 1e-3f);
        }
    }
    // A zero axis names no turn, so the result is no rotation whatever the angle.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, Vector3(0.f)), Quat::Identity(), 0.f));
}

}  // namespace
