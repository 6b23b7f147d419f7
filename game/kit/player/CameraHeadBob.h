#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Gunline {

// Turns the player's motion into walking bob, sway and a springy landing dip, published in statics
// the controller adds to the camera and times footsteps by.
class CameraHeadBob : public Engine::Behaviour {
public:
    float headBobFrequency = 1.5f;  ///< Larger values slow the cycle. [Limit: > 0]
    float headBobHeight = 0.35f;
    float headBobSwayAngle = 0.5f;
    float headBobSideMovement = 0.075f;
    float bobHeightSpeedMultiplier = 0.35f;
    float bobStrideSpeedLengthen = 0.35f;
    float jumpLandMove = 2.f;   ///< Vertical offset per unit of spring position.
    float jumpLandTilt = 35.f;  ///< Pitch tilt per unit of spring position, degrees.
    float springElastic = 1.25f;
    float springDampen = 0.77f;  ///< Spring velocity kept per step. [Limit: 0..1]

    float springPos = 0.f;
    float springVelocity = 0.f;
    float headBobFade = 0.f;
    Engine::Vector3 velocity{0, 0, 0};
    Engine::Vector3 velocityChange{0, 0, 0};
    Engine::Vector3 prevPosition{0, 0, 0};
    Engine::Vector3 prevVelocity{0, 0, 0};

    static inline float headBobCycle = 0.f;
    static inline float xPos = 0.f;
    static inline float yPos = 0.f;
    static inline float xTilt = 0.f;
    static inline float yTilt = 0.f;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    static void Describe(Engine::TypeInfo<CameraHeadBob>& t);

private:
    Engine::Vector3 BodyPosition() const;

    Engine::Ref<Engine::Transform> m_Transform;
};

}  // namespace Gunline
