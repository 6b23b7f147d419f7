/*
 * Moves and turns the player in first person: walking, running, jumping, crouching, ladders and
 * fall damage. Update turns the view and places the camera each frame, while FixedUpdate runs the
 * physics side in a fixed order: terrain guard, ground check, movement, footsteps. Jump only
 * leaves a request for the next fixed step, while Crouch starts a sequence that reshapes the
 * capsule over several frames. The steps share moveDirection, the velocity carried from one fixed
 * step to the next, and the grounded, jumping, climbing and crouching flags.
 */
#include "game/kit/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Terrain.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/HealthBar.h"
#include "game/kit/player/IFootstepSFXManager.h"
#include "game/kit/player/ILadder.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"

namespace Gunline {

namespace {
// Reduced by 360 keeping its sign, as a floating remainder does.
float Wrap360(float angle) {
    // For example, 725 becomes 5 and -370 becomes -10.
    return std::fmod(angle, 360.f);
}
// Rounds to three decimals, which CrouchTo uses to decide that a blend has arrived.
float Round3(float v) {
    return std::nearbyint(v * 1000.f) / 1000.f;
}
std::string Coordinates(Engine::Vector3 p) {
    char text[96];
    // Longer text is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%.2f, %.2f, %.2f", p.x, p.y, p.z);
    return text;
}
}  // namespace

void FirstPersonController::Awake() {
    instance = this;
    controller = GetComponent<Engine::CharacterController>();
    if (Engine::CharacterController* cc = controller.Get()) {
        // The centre 1 above the feet is the standing pose that StandUp returns to. The height is
        // kept for the same purpose, since crouching changes it.
        cc->center = Engine::Vector3(0, 1, 0);
        nativeCapsuleHeight = cc->height;
    }
    m_FootstepSFXManager = GetComponent<IFootstepSFXManager>();
}

void FirstPersonController::Start() {
    m_Transform = transform();
    cameraTransform = PlayerCamera::m_Transform();
    terrain = Engine::FindObjectOfType<Engine::Terrain>();
}

void FirstPersonController::OnEnable() {
    // A controller switched off in the middle of a climb or crouch starts again with these states
    // cleared.
    isCrouched = isClimbing = isGrounded = isMoving = false;
}

void FirstPersonController::Update() {
    const float scale = Engine::Time::timeScale;
    // Scaling by time freezes the view while the game is paused. The angle is wrapped before the
    // clamp, so the limits are compared with a value inside one turn.
    rotationX = Engine::Mathf::Clamp(Wrap360(rotationX + GNLInputManager::lookHorizontal * scale), minimumX,
                                     maximumX);
    rotationY =
        Engine::Mathf::Clamp(Wrap360(rotationY + GNLInputManager::lookVertical * scale), minimumY, maximumY);
    transform()->SetLocalEulerAngles(Engine::Vector3(-rotationY, rotationX, 0.f));
    // The head-bob tilts (xTilt, yTilt × tiltForce) are left off the camera: turning it with them
    // makes the view swim.
    Engine::Transform* cam = cameraTransform.Get();
    Engine::CharacterController* cc = controller.Get();
    if (!cam || !cc)
        return;
    const Engine::Vector3 c = cc->center;
    // The eye sits at twice the centre's height: 2 when standing, and crouchHeight when crouched,
    // where the centre is half that. The camera therefore follows the crouch blend without code of
    // its own.
    const Engine::Vector3 eye(
        c.x + cameraOffset.x + (useHeadBob ? CameraHeadBob::xPos * posForce : 0.f),
        2.f * c.y + cameraOffset.y + (useHeadBob ? CameraHeadBob::yPos * posForce : 0.f),
        c.z + cameraOffset.z);
    // The player pitches about its feet, so the eye is held over them: looking down tips the head,
    // it does not swing the eye a metre forward and halfway to the ground.
    cam->SetLocalPosition(Engine::Quat::Inverse(Engine::Quat::Euler(-rotationY, 0.f, 0.f)) * eye);
}

void FirstPersonController::FixedUpdate() {
    if (!controller)
        return;
    // The order matters: the guard may cancel a fall before it is measured, and Movement needs
    // this step's isGrounded. Footsteps come last because they use the floor Movement has just
    // probed.
    KeepOnTerrain();
    GroundedAndFalling();
    Movement();
    FootstepAudio();
    // Walking off a ledge would otherwise start the fall with the downward speed that holds the
    // player on the floor. A jump is left alone, as it needs its upward speed.
    if (!isClimbing && !isGrounded && !isJumping && prevGrounded)
        moveDirection.y = 0.f;
    // Updated last, so during the next step it still tells how this one ended, which is how
    // landings are noticed.
    prevGrounded = isGrounded;
}

// The last guard against leaving the world: the terrain's edge holds like a wall, and feet found
// well below the ground go back onto it.
void FirstPersonController::KeepOnTerrain() {
    const Engine::Terrain* ground = terrain.Get();
    const Engine::CharacterController* cc = controller.Get();
    if (!ground || !ground->isActiveAndEnabled())
        return;
    Engine::Transform* t = transform();
    const Engine::Vector3 at = t->position();
    const Engine::Bounds area = ground->worldBounds();
    // Keeps the whole capsule inside the edge. The cap at half the shorter side stops the clamp's
    // limits from crossing on a very small terrain.
    const float inset = std::min(cc->radius, 0.5f * std::min(area.size().x, area.size().z));
    Engine::Vector3 inside(std::clamp(at.x, area.min().x + inset, area.max().x - inset), at.y,
                           std::clamp(at.z, area.min().z + inset, area.max().z - inset));
    // Height of the feet relative to the object's position. A capsule is never shorter than its
    // diameter, so with centre 1, height 2 and radius 0.5 this is 1 - 1 = 0.
    const float toFeet = cc->center.y - 0.5f * std::max(cc->height, 2.f * cc->radius);
    const float surface = ground->SampleHeight(inside);
    // Feet on, above or only slightly below the surface need no lift, just the sideways limit. A
    // height that is not finite fails this test and goes on to the full reset.
    if (std::isfinite(at.y) && inside.y + toFeet >= surface - kBelowGroundTolerance) {
        if (inside.x != at.x || inside.z != at.z)
            t->SetPosition(inside);
        return;
    }
    // The skin width leaves the capsule just clear of the surface instead of touching it.
    inside.y = surface - toFeet + cc->skinWidth;
    t->SetPosition(inside);
    // Speed and fall distance are dropped, so being put back costs no fall damage.
    moveDirection = Engine::Vector3(0, 0, 0);
    isFalling = false;
    fallingDist = 0.f;
    Engine::Log::Warning("Player fell below the terrain at (" + Coordinates(at) +
                         "); put back on the ground at (" + Coordinates(inside) + ")");
}

void FirstPersonController::GroundedAndFalling() {
    isGrounded = controller->isGrounded();
    const float height = transform()->position().y;
    if (!isGrounded) {
        // The starting height is taken once per fall, and not while on a ladder, so a climb down
        // is not counted as a fall.
        if (!isFalling && !isClimbing) {
            isFalling = true;
            fallingStartPos = height;
        }
        // Updated only in the air, so on landing it holds the drop as of the last airborne step.
        if (isFalling)
            fallingDist = fallingStartPos - height;
        return;
    }
    isFalling = false;
    // Shorter drops are free, but beyond the limit the whole drop counts, not just the excess. A
    // drop of 6.2 with a multiplier of 5 costs 31 health.
    if (fallingDist > fallingDistanceToDamage) {
        HealthBar::SetDamageTargetPosition(Engine::Vector3(0, 0, 0));
        // A hard landing hurts: the fall height times the multiplier, without the pain path.
        if (ICharacter* player = PlayerCharacter::Instance())
            player->DecrementHealth(Engine::Mathf::RoundToInt(fallingDist * fallingDamageMultiplier));
    }
    // Cleared so that the next grounded step does not charge the same fall again.
    fallingDist = 0.f;
}

void FirstPersonController::Movement() {
    Engine::CharacterController* cc = controller.Get();
    const float scale = Engine::Time::timeScale;
    const float h = GNLInputManager::moveHorizontal * scale;
    const float v = GNLInputManager::moveVertical * scale;
    // Applies to moving back; without forward or back input the factor has no effect.
    const float factor = v > 0.f ? 1.f : backwardsSpeed;
    Engine::Transform* cam = cameraTransform ? cameraTransform.Get() : transform();
    // Only the camera's turn about the vertical is used, so looking up or down neither slows the
    // walk nor lifts it.
    const Engine::Quaternion yaw = Engine::Quat::Euler(0.f, cam->eulerAngles().y, 0.f);
    const Engine::Vector3 forward = Engine::Quat::Rotate(yaw, Engine::Vec::forward());
    const Engine::Vector3 right = Engine::Quat::Rotate(yaw, Engine::Vec::right());
    const Engine::Vector3 forwardPart = forward * (v * factor);
    const Engine::Vector3 sidePart = right * (h * sidewaysSpeed);

    if (isClimbing && currentLadder) {
        const Engine::Vector3 look = cam->forward();
        // True when the view points about 24 degrees or more below the horizon; forward input then
        // climbs down instead of up.
        const bool lookingDown = look.y <= -0.4f;
        Engine::Vector3 sum =
            v > 0.f ? currentLadder->m_Transform()->up() * (v * factor) * (lookingDown ? -1.f : 1.f)
                    : forwardPart;
        sum += sidePart;
        // Adds a level step forward at the foot of the ladder when looking down, and off the
        // ground when not, which lets the player walk away at the bottom and get over the edge at
        // the top.
        if (v > 0.f && ((isGrounded && lookingDown) || (!isGrounded && !lookingDown)))
            sum += forward;
        moveDirection = sum * GetSpeed(v > 0.f);
    } else if (isGrounded) {
        const Engine::Vector3 origin = transform()->position() + cc->center;
        // Refreshes floorHit, which the jump sound here and the landing and footstep sounds later
        // in this step rely on.
        Engine::Physics::SphereCast(origin, cc->radius, Engine::Vec::down(), floorHit, cc->height * 0.5f);
        moveDirection = (forwardPart + sidePart) * GetSpeed(v > 0.f);
        // A steady downward speed keeps the player in contact on slopes and steps; a jump replaces
        // it below.
        moveDirection.y = -10.f;
        if (jump) {
            if (IFootstepSFXManager* sfx = m_FootstepSFXManager.Get())
                sfx->PlayJumpingSound(floorHit);
            // The request is used up here, while isJumping stays set until FootstepAudio sees the
            // landing.
            isJumping = true;
            jump = false;
            moveDirection.y = jumpForce;
        }
    } else {
        // Only gravity is added, so the speed from take-off carries on and input cannot steer in
        // the air.
        moveDirection += Engine::Physics::gravity * gravityMultiplier * Engine::Time::fixedDeltaTime;
    }
    // With walking off, moveDirection is still worked out but nothing moves.
    if (canWalk)
        collisionFlags = cc->Move(moveDirection * Engine::Time::fixedDeltaTime);
    // Uses the velocity actually reached, so pushing against a wall does not count as moving.
    isMoving = Engine::Vec::Magnitude(cc->velocity()) > 0.01f && (isClimbing || isGrounded);
}

float FirstPersonController::GetSpeed(bool inForward) {
    // Running needs forward input, a standing player and lowered sights.
    const bool canRunNow =
        canRun && !isCrouched && inForward && !SwayState::ironsightZoomed && !SwayState::ironsightZooming;
    // Also kept in a field, so each call updates the running state as well as returning a speed.
    running = canRunNow && GNLInputManager::runAction;
    // The factors below multiply: walking at 4, crouched at 0.5, with a sway factor of 0.8, gives
    // 1.6.
    float speed = running ? runSpeed : walkSpeed;
    if (isCrouched)
        speed *= crouchSpeed;
    // Movement asks for a speed only when climbing or grounded, so from there this factor applies
    // on a ladder, clear of the ground.
    if (!isGrounded && (!isJumping || jump))
        speed *= inAirSpeed;
    if (isClimbing)
        speed *= climbingSpeed;
    return speed * SwayState::moveSpeed;
}

void FirstPersonController::FootstepAudio() {
    IFootstepSFXManager* sfx = m_FootstepSFXManager.Get();
    if (isGrounded && !prevGrounded) {
        if (sfx)
            sfx->PlayLandingSound(floorHit);
        // Restarts the step distance, so a footstep does not follow right behind the landing
        // sound.
        nextStep = CameraHeadBob::headBobCycle + stepInterval;
        isJumping = false;
        // Drops the speed built up in the fall; the next grounded step sets it anew.
        moveDirection.y = 0.f;
    } else if (nextStep < CameraHeadBob::headBobCycle) {
        // Steps are spaced along the head-bob cycle, not by time: at cycle 3.2 with an interval of
        // 0.5, the next is due past 3.7. The mark moves on in mid-air too, just without a sound.
        nextStep = CameraHeadBob::headBobCycle + stepInterval;
        if (isGrounded) {
            if (sfx)
                sfx->PlayFootStepSound(floorHit);
        } else if (isClimbing && currentLadder) {
            currentLadder->PlayLadderFootstepSound();
        }
    }
}

void FirstPersonController::Jump() {
    if (isClimbing || crouching || !isGrounded)
        return;
    // While crouched, the jump key stands the player up instead of jumping.
    if (isCrouched) {
        Crouch();
        return;
    }
    // Only a request: Movement turns it into upward speed on a grounded fixed step. A request
    // still waiting or a jump under way blocks another.
    if (canJump && canWalk && !jump && !isJumping)
        jump = true;
}

void FirstPersonController::Crouch() {
    Engine::CharacterController* cc = controller.Get();
    if (!cc || !canCrouch || isClimbing || crouching || !isGrounded)
        return;
    // Locks out Jump and further Crouch calls until the blend ends, since two blends at once would
    // pull the capsule to different heights.
    crouching = true;
    if (!isCrouched) {
        StartSequence("SitDown", SitDown());
        return;
    }
    // Looks for a roof from 0.75 above the feet, upwards by a quarter of the standing height,
    // which is 0.5 for a height of 2. If something is there, the player stays crouched and the
    // lock is released so the key can be tried again.
    Engine::RaycastHit roof;
    if (Engine::Physics::SphereCast(transform()->position() + Engine::Vector3(0, 0.75f, 0), cc->radius,
                                    Engine::Vec::up(), roof, nativeCapsuleHeight * 0.25f)) {
        crouching = false;
        return;
    }
    StartSequence("StandUp", StandUp());
}

Engine::Sequence FirstPersonController::SitDown() {
    // Set at the start of the blend, so the slower crouch speed applies at once.
    isCrouched = true;
    // A centre at half the height keeps the feet in place while the top comes down.
    co_await CrouchTo(crouchHeight, Engine::Vector3(0, crouchHeight * 0.5f, 0));
}

Engine::Sequence FirstPersonController::StandUp() {
    isCrouched = false;
    co_await CrouchTo(nativeCapsuleHeight, Engine::Vector3(0, 1, 0));
}

Engine::Sequence FirstPersonController::CrouchTo(float height, Engine::Vector3 center) {
    // Five fixed steps, or 0.1 seconds at a step of 0.02.
    const float smoothTime = 5.f * Engine::Time::fixedDeltaTime;
    for (;;) {
        // Fetched again on every pass, because the controller may be destroyed while the sequence
        // waits.
        Engine::CharacterController* cc = controller.Get();
        if (!cc)
            co_return;
        cc->height = Engine::Mathf::SmoothDamp(cc->height, height, crouchVel, smoothTime);
        cc->center = Engine::Mathf::SmoothDamp(cc->center, center, crouchVelVec, smoothTime);
        // Smoothing only creeps towards its target, so three equal decimals count as arrived:
        // 0.9996 and 1 both round to 1.
        if (Round3(Engine::Vec::Magnitude(cc->center)) == Round3(Engine::Vec::Magnitude(center)))
            break;
        co_await Engine::NextFrame();
    }
    if (Engine::CharacterController* cc = controller.Get()) {
        // Removes the small remainder, so repeated crouching does not make the capsule drift.
        cc->height = height;
        cc->center = center;
    }
    crouching = false;
}

void FirstPersonController::PlayerDie() {
    FirstPersonController* fpc = instance.Get();
    if (!fpc)
        return;
    // Stops both looking and moving, as those run from this component's updates.
    fpc->SetEnabled(false);
    if (Engine::CharacterController* cc = fpc->controller.Get()) {
        cc->height = 0.1f;
        cc->radius = 0.1f;
    }
}

void FirstPersonController::OnControllerColliderHit(const Engine::ControllerColliderHit& hit) {
    Engine::CharacterController* cc = controller.Get();
    // Contact with nothing but the floor pushes nothing, so the player can stand on loose bodies.
    if (!cc || cc->collisionFlags() == Engine::kCollisionBelow)
        return;
    Engine::Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic)
        return;
    // The speed the player walks at: a blocked move leaves the mover's own velocity near 0.
    const float speed = Engine::Vec::Magnitude(Engine::Vector3(moveDirection.x, 0.f, moveDirection.z));
    // This force mode ignores mass, so the division brings it back in: walking at 4 into a body of
    // mass 2 adds a speed of 6.
    body->AddForceAtPosition(hit.moveDirection * speed * 3.f / body->mass, hit.point,
                             Engine::ForceMode::VelocityChange);
}

void FirstPersonController::OnTriggerEnter(Engine::Collider* other) {
    if (!canClimb || !other)
        return;
    // A trigger entry, not a per-frame path: the ladder is looked up once here.
    ILadder* found = other->gameObject()->GetComponent<ILadder>();
    if (!found)
        return;
    currentLadder = found;
    // Has to come before isClimbing is set, because Crouch refuses to do anything on a ladder.
    if (isCrouched)
        Crouch();
    found->AssignAudioSource(GetComponent<Engine::AudioSource>());
    // Speed from a run or fall is dropped, so it is not carried onto the ladder.
    moveDirection = Engine::Vector3(0, 0, 0);
    isClimbing = true;
}

void FirstPersonController::OnTriggerExit(Engine::Collider*) {
    if (!isClimbing)
        return;
    // The next fixed step walks or falls again, and a fall is then measured from the height where
    // the ladder was left.
    isClimbing = false;
    currentLadder = nullptr;
}

// Only tuning values are registered; running state such as moveDirection and isCrouched is not.
void FirstPersonController::Describe(Engine::TypeInfo<FirstPersonController>& t) {
    t.Field("canWalk", &FirstPersonController::canWalk)
        .Field("walkSpeed", &FirstPersonController::walkSpeed)
        .Field("backwardsSpeed", &FirstPersonController::backwardsSpeed)
        .Field("sidewaysSpeed", &FirstPersonController::sidewaysSpeed)
        .Field("inAirSpeed", &FirstPersonController::inAirSpeed)
        .Field("canRun", &FirstPersonController::canRun)
        .Field("runSpeed", &FirstPersonController::runSpeed)
        .Field("canCrouch", &FirstPersonController::canCrouch)
        .Field("crouchSpeed", &FirstPersonController::crouchSpeed)
        .Field("crouchHeight", &FirstPersonController::crouchHeight)
        .Field("canJump", &FirstPersonController::canJump)
        .Field("jumpForce", &FirstPersonController::jumpForce)
        .Field("canClimb", &FirstPersonController::canClimb)
        .Field("climbingSpeed", &FirstPersonController::climbingSpeed)
        .Field("useHeadBob", &FirstPersonController::useHeadBob)
        .Field("posForce", &FirstPersonController::posForce)
        .Field("tiltForce", &FirstPersonController::tiltForce)
        .Field("gravityMultiplier", &FirstPersonController::gravityMultiplier)
        .Field("fallingDistanceToDamage", &FirstPersonController::fallingDistanceToDamage)
        .Field("fallingDamageMultiplier", &FirstPersonController::fallingDamageMultiplier)
        .Field("stepInterval", &FirstPersonController::stepInterval)
        .Field("cameraOffset", &FirstPersonController::cameraOffset)
        .Field("minimumX", &FirstPersonController::minimumX)
        .Field("maximumX", &FirstPersonController::maximumX)
        .Field("minimumY", &FirstPersonController::minimumY)
        .Field("maximumY", &FirstPersonController::maximumY);
}

}  // namespace Gunline
