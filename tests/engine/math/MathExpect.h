/*
 * Comparisons for vectors and rotations that return a gtest AssertionResult, so a failed
 * EXPECT_TRUE prints the actual value and how far off it was allowed to be or was.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace EngineTest {

template <glm::length_t L>
::testing::AssertionResult Near(const glm::vec<L, float>& actual, const glm::vec<L, float>& expected,
                                float tolerance) {
    bool ok = true;
    // The bound is inclusive, so a tolerance of 0 accepts equal components. A NaN compares false
    // and fails at any tolerance.
    for (glm::length_t i = 0; i < L; ++i)
        ok = ok && std::abs(actual[i] - expected[i]) <= tolerance;
    if (ok)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << "(";
    for (glm::length_t i = 0; i < L; ++i)
        text << (i ? ", " : "") << actual[i];
    text << ") is not within " << tolerance << " of (";
    for (glm::length_t i = 0; i < L; ++i)
        text << (i ? ", " : "") << expected[i];
    text << ")";
    return ::testing::AssertionFailure() << text.str();
}

/// Same rotation, allowing for q and -q.
inline ::testing::AssertionResult SameRotation(const Engine::Quaternion& actual,
                                               const Engine::Quaternion& expected, float toleranceDegrees) {
    // Angle gives 0 for q against -q, which is what makes the sign irrelevant here. With a
    // tolerance of 0 the measured angle must be exactly 0, and a NaN angle fails.
    const float angle = Engine::Quat::Angle(actual, expected);
    if (angle <= toleranceDegrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees; actual (w " << actual.w << ", " << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

}  // namespace EngineTest
