#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/KitLinks.h"

namespace Engine {
class Terrain;
}

namespace Gunline {

class IFootstepSFXManager;
class ILadder;

// Walking, running, crouching, jumping, climbing, falling and looking around on the capsule mover.
class FirstPersonController : public Engine::Behaviour, public virtual IFirstPersonController {
public:
    bool canWalk = true;          ///< When false the mover is never moved.
    float walkSpeed = 4.25f;      ///< Units per second.
    float backwardsSpeed = 0.6f;  ///< Factor on the forward input when it is 0 or negative.
    float sidewaysSpeed = 0.7f;
    float inAirSpeed = 0.35f;  ///< Factor while airborne and not in a jump.
    bool canRun = true;
    float runSpeed = 8.75f;
    bool canCrouch = true;
    float crouchSpeed = 0.45f;
    float crouchHeight = 1.25f;  ///< Capsule height when crouched. [Limit: > 0]
    bool canJump = true;
    float jumpForce = 5.f;  ///< Upward speed at the start of a jump.
    bool canClimb = true;
    float climbingSpeed = 0.8f;
    bool useHeadBob = true;
    float posForce = 0.65f;   ///< Factor on the head-bob position offsets.
    float tiltForce = 0.85f;  ///< Factor on the head-bob tilts (not applied, see the .cpp).
    float gravityMultiplier = 2.f;
    float fallingDistanceToDamage = 3.f;   ///< Fall height above which a landing hurts.
    float fallingDamageMultiplier = 3.5f;  ///< Hit points per unit fallen on a hard landing.
    float stepInterval = 0.5f;             ///< Head-bob cycle length between two footsteps.
    Engine::Vector3 cameraOffset{0, 1, 0};
    float minimumX = -360.f, maximumX = 360.f;
    float minimumY = -60.f, maximumY = 60.f;

    float rotationX = 0.f;
    float rotationY = 0.f;
    bool prevGrounded = false;
    bool jump = false;       ///< Requested and not yet performed.
    bool crouching = false;  ///< A crouch or stand-up transition is running.
    Engine::CollisionFlags collisionFlags = Engine::kCollisionNone;
    Engine::Vector3 moveDirection{0, 0, 0};  ///< Units per second.
    Engine::Vector3 crouchVelVec{0, 0, 0};
    float crouchVel = 0.f;
    float nextStep = 0.f;
    float nativeCapsuleHeight = 2.f;
    float fallingStartPos = 0.f;
    float fallingDist = 0.f;
    Engine::Ref<ILadder> currentLadder;

    static inline bool isGrounded = false;
    static inline bool isClimbing = false;
    static inline bool isMoving = false;
    // Read through isRunning(); the input step's interface takes the plain name.
    static inline bool running = false;
    static inline bool isCrouched = false;
    static inline bool isJumping = false;
    static inline bool isFalling = false;
    static inline Engine::RaycastHit floorHit{};
    static inline Engine::Ref<FirstPersonController> instance;

    // The input step's jump and crouch actions; static callers go through `instance`.
    void Jump() override;
    void Crouch() override;
    bool isRunning() const override { return running; }
    static void PlayerDie();

    Engine::CharacterController* m_Controller() const { return controller.Get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit) override;

    static void Describe(Engine::TypeInfo<FirstPersonController>& t);

private:
    // How far below the ground the feet may be before the player counts as out of the world.
    static constexpr float kBelowGroundTolerance = 1.f;

    void KeepOnTerrain();
    void GroundedAndFalling();
    void Movement();
    void FootstepAudio();
    float GetSpeed(bool inForward);
    Engine::Sequence SitDown();
    Engine::Sequence StandUp();
    Engine::Sequence CrouchTo(float height, Engine::Vector3 center);

    Engine::Ref<Engine::CharacterController> controller;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Ref<IFootstepSFXManager> m_FootstepSFXManager;
    Engine::Ref<Engine::Terrain> terrain;  ///< The ground the player is kept above; found on Start.
};

}  // namespace Gunline
