/*
 * Each fixed step differences the body's position into a velocity and feeds two motions from it.
 * Vertical velocity changes kick a damped spring, and speed drives a cycle whose sine waves give
 * the bob and sway. Both are blended into the static offsets and tilts, while the spring and the
 * previous position and velocity carry over to the next step.
 */
#include "game/kit/player/CameraHeadBob.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/player/FirstPersonController.h"

namespace Gunline {

void CameraHeadBob::Awake() {
    m_Transform = transform();
}

void CameraHeadBob::OnEnable() {
    headBobCycle = xPos = yPos = xTilt = yTilt = 0.f;
    // Starting from where it stands keeps the first step from reading as a leap.
    if (m_Transform)
        prevPosition = BodyPosition();
}

Engine::Vector3 CameraHeadBob::BodyPosition() const {
    // The camera rides on the body and carries the bob's own offset: measuring the camera would
    // feed each bob back into the spring, and walking would shake the view up and down.
    const Engine::Transform* t = m_Transform.Get();
    const Engine::Transform* body = t->parent() ? t->parent() : t;
    return body->position();
}

void CameraHeadBob::FixedUpdate() {
    const float dt = Engine::Time::fixedDeltaTime;
    const bool climbing = FirstPersonController::isClimbing;
    const Engine::Vector3 position = BodyPosition();
    velocity = (position - prevPosition) / dt;
    velocityChange = velocity - prevVelocity;
    prevPosition = position;
    prevVelocity = velocity;
    // Dropped only after velocityChange and prevVelocity have taken the full velocity, so the
    // spring still feels a landing while the stride counts level motion.
    if (!climbing)
        velocity.y = 0.f;

    // Landing from -5 to 0 is a change of +5: from rest, the spring velocity becomes -5 * 0.77 =
    // -3.85, which pushes the view down.
    springVelocity = (springVelocity - velocityChange.y - springPos * springElastic) * springDampen;
    springPos = Engine::Mathf::Clamp(springPos + springVelocity * dt, -0.32f, 0.32f);
    // Both must be small, since a spring at its furthest point also has almost no velocity.
    if (std::abs(springVelocity) < 0.05f && std::abs(springPos) < 0.05f)
        springVelocity = springPos = 0.f;

    const float magnitude = Engine::Vec::Magnitude(velocity);
    float speed = magnitude;
    if (climbing)
        speed *= 4.f;
    else if (!FirstPersonController::isGrounded)
        speed *= 0.25f;

    // The pace grows more slowly than the speed: with a lengthen factor of 0.35, speed 2 gives
    // about 1.18 and speed 6 about 1.94.
    headBobCycle += (speed / (speed * bobStrideSpeedLengthen + 1.f)) * (dt / headBobFrequency);
    const float bobFactor = std::sin(2.f * Engine::Mathf::PI * headBobCycle);
    const float bobSwayFactor = std::sin(2.f * Engine::Mathf::PI * headBobCycle + Engine::Mathf::PI / 2.f);
    // This equals -bobFactor / 2, so b * b below is never negative and peaks twice per cycle at
    // 0.25, while the sway swings once.
    const float b = 1.f - (bobFactor * 0.5f + 1.f);
    headBobFade = Engine::Mathf::Lerp(headBobFade, magnitude >= 0.1f ? 1.f : 0.f, dt);
    const float speedHeightFactor = 1.f + speed * bobHeightSpeedMultiplier;

    xPos = -headBobSideMovement * bobSwayFactor * headBobFade;
    // The spring term is not faded, so a landing shows even without walking.
    yPos = springPos * jumpLandMove + b * b * headBobHeight * headBobFade * speedHeightFactor;
    xTilt = springPos * jumpLandTilt;
    yTilt = bobSwayFactor * headBobSwayAngle * headBobFade;
}

void CameraHeadBob::Describe(Engine::TypeInfo<CameraHeadBob>& t) {
    t.Field("headBobFrequency", &CameraHeadBob::headBobFrequency)
        .Field("headBobHeight", &CameraHeadBob::headBobHeight)
        .Field("headBobSwayAngle", &CameraHeadBob::headBobSwayAngle)
        .Field("headBobSideMovement", &CameraHeadBob::headBobSideMovement)
        .Field("bobHeightSpeedMultiplier", &CameraHeadBob::bobHeightSpeedMultiplier)
        .Field("bobStrideSpeedLengthen", &CameraHeadBob::bobStrideSpeedLengthen)
        .Field("jumpLandMove", &CameraHeadBob::jumpLandMove)
        .Field("jumpLandTilt", &CameraHeadBob::jumpLandTilt)
        .Field("springElastic", &CameraHeadBob::springElastic)
        .Field("springDampen", &CameraHeadBob::springDampen);
}

}  // namespace Gunline
