/*
 * Computes scalar, angle and spring math over a single shared value, the current frame's length.
 * Angle functions reduce to DeltaAngle, which wraps the difference through Repeat, so turns take
 * the short way round. All SmoothDamp overloads funnel into one vector template, and the caller
 * keeps the velocity between steps.
 */
#include "engine/math/Mathf.h"

#include <atomic>
#include <charconv>

namespace Engine {

namespace {

// Relaxed ordering suffices because this number publishes no other data.
std::atomic<float> frameDeltaTime{0.02f};

// The spring's decay over one step, e^-x, by the cheap polynomial that is accurate for the small x of a
// frame.
float SpringDecay(float x) {
    // For x = 0.1 this gives 1 / 1.105035, about 0.90495, against a true 0.90484.
    return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}

template <glm::length_t L>
glm::vec<L, float> SmoothDampVector(glm::vec<L, float> current, glm::vec<L, float> target,
                                    glm::vec<L, float>& velocity, float smoothTime, float maxSpeed,
                                    float deltaTime) {
    using V = glm::vec<L, float>;
    // The negated test also catches NaN; velocity is left as it was.
    if (!(deltaTime > 0.f))
        return current;  // A paused frame moves nothing.
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    const V originalTarget = target;

    V change = current - target;
    // An infinite maxSpeed makes this limit infinite, so the test below never scales the change.
    const float maxChange = std::max(0.f, maxSpeed) * smoothTime;
    const float sqrChange = glm::dot(change, change);
    if (sqrChange > maxChange * maxChange)
        change *= maxChange / std::sqrt(sqrChange);
    // The spring now aims at the capped goal, while originalTarget stays for the overshoot test.
    target = current - change;

    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.1: omega is 2, temp is -2, velocity
    // becomes about 3.28 and output about 0.17.
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // A positive dot product means output lies beyond the real target as seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.f) {
        output = originalTarget;
        velocity = V(0.f);
    }
    return output;
}

}  // namespace

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // From 350 to 10 the delta is 20: a step of 15 gives 365, a step of 20 gives 10.
    if (Abs(delta) <= maxDelta)
        return target;
    return current + Sign(delta) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350, Repeat gives 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f)
        delta -= 360.f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.f))
        return 0.f;
    float r = std::fmod(t, length);  // Exact, so whole turns vanish without drift.
    // fmod keeps the sign of t, so -30 over 360 becomes 330.
    if (r < 0.f)
        r += length;
    return r < length ? r : 0.f;  // A tiny negative r rounds up to length, which is 0 again.
}

float Mathf::PingPong(float t, float length) {
    // With length 3, t = 4 is one past the peak and gives 2.
    const float r = Repeat(t, length * 2.f);
    return length - Abs(r - length);
}

bool Mathf::Approximately(float a, float b) {
    // The absolute term lets two zeros pass the strict comparison.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.f);
}

int Mathf::ToIntSaturated(float integral) {
    if (std::isnan(integral))
        return 0;
    // 2^31 is exact in float; anything at or past it does not fit.
    if (integral >= 2147483648.f)
        return std::numeric_limits<int>::max();
    // Exactly -2^31 fits in an int, hence the strict comparison.
    if (integral < -2147483648.f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

float Mathf::FrameDeltaTime() {
    return frameDeltaTime.load(std::memory_order_relaxed);
}

void Mathf::SetFrameDeltaTime(float seconds) {
    frameDeltaTime.store(seconds, std::memory_order_relaxed);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    glm::vec<1, float> velocity(currentVelocity);
    const float result = SmoothDampVector(glm::vec<1, float>(current), glm::vec<1, float>(target), velocity,
                                          smoothTime, maxSpeed, deltaTime)
                             .x;
    currentVelocity = velocity.x;
    return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Moving the target within half a turn of current makes the linear spring go the short way.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Mathf::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Mathf::ToText(float v) {
    char buffer[32];
    // to_chars writes no terminator, so result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

}  // namespace Engine
