/*
 * Picks one body clip per frame from the controller's static flags and the input manager's static
 * move values, and yaws the body to suit. Awake caches an animation state per clip. LateUpdate
 * then asks Choose for a clip, speed and turn, writes the speed to the cached state, and starts a
 * cross-fade when the clip differs from the last one. The rotation comes last, because
 * StandUpright uses the angle ApplyTurn has just eased.
 */
#include "game/kit/player/BodyAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/player/FirstPersonController.h"

namespace Gunline {

namespace {
constexpr float kFade = 0.33f;
}

// The cache is indexed by Clip value, with names read once here, so a clip name changed later
// leaves the cached state as it was.
void BodyAnimation::Awake() {
    m_Transform = transform();
    m_Animation = GetComponent<Engine::Animation>();
    if (Engine::Animation* anim = m_Animation.Get()) {
        anim->clip.clear();
        anim->wrapMode = Engine::WrapMode::Loop;
        anim->playAutomatically = false;
        for (int i = 0; i < static_cast<int>(Clip::Count); ++i)
            states[static_cast<size_t>(i)] = anim->GetState(NameOf(static_cast<Clip>(i)));
    }
}

// The tests run from strongest to weakest: falling beats crouching, crouching beats running, and
// forward input beats sideways, so a crouched player in the air gets Falling.
BodyAnimation::Choice BodyAnimation::Choose(bool grounded, bool crouched, bool moving, bool running, float v,
                                            float h) const {
    if (!grounded)
        return {Clip::Falling, true, 1.f, Turn::Straight};
    if (crouched) {
        if (!moving)
            return {Clip::Crouch, false, 1.f, Turn::None};
        // The h == 0 test also catches a player who moves without input, at speed 0. With the
        // default factors v = 1 gives 0.75 and v = -1 gives -0.45, so one clip serves both
        // directions.
        if (v != 0.f || h == 0.f)
            return {Clip::CrouchWalk, true, v > 0.f ? v * crouchWalkSpeed : v * crouchBackwardsSpeed,
                    Turn::Diagonal};
        if (h > 0.f)
            return {Clip::CrouchStrafeRight, true, h * crouchStrafeSpeed, Turn::None};
        return {Clip::CrouchStrafeLeft, true, -h * crouchStrafeSpeed, Turn::None};
    }
    if (!moving)
        return {Clip::Idle, true, 1.f, Turn::Straight};
    // The speed is runSpeed itself, not scaled by how far the input is pushed.
    if (running)
        return {Clip::Run, true, runSpeed, Turn::Diagonal};
    if (v != 0.f || h == 0.f)
        return {Clip::Walk, true, v > 0.f ? v * walkSpeed : v * backwardsSpeed, Turn::Diagonal};
    if (h > 0.f)
        return {Clip::StrafeRight, true, h * strafeSpeed, Turn::None};
    return {Clip::StrafeLeft, true, -h * strafeSpeed, Turn::None};
}

void BodyAnimation::LateUpdate() {
    const float v = GNLInputManager::moveVertical;
    const float h = GNLInputManager::moveHorizontal;
    const Choice c = Choose(FirstPersonController::isGrounded, FirstPersonController::isCrouched,
                            FirstPersonController::isMoving, FirstPersonController::running, v, h);
    Engine::AnimationState* state = states[static_cast<size_t>(c.clip)];
    // Written even when the clip stays the same, so the speed follows the input during a clip.
    if (state && c.setSpeed)
        state->speed = c.speed;
    // A cross-fade to the clip already fading in changes nothing, so it is started only on a change.
    if (Engine::Animation* anim = m_Animation.Get(); anim && c.clip != currentClip) {
        anim->CrossFade(NameOf(c.clip), kFade);
        currentClip = c.clip;
    }
    ApplyTurn(c.turn, v, h);
    StandUpright();
}

void BodyAnimation::StandUpright() {
    // The player object pitches with the look; the legs keep to its heading alone.
    Engine::Transform* parent = m_Transform->parent();
    const float heading = parent ? parent->eulerAngles().y : 0.f;
    m_Transform->SetRotation(Engine::Quat::Euler(0.f, heading + smoothAngle, 0.f));
}

// Turn::None returns before the easing, so strafing and crouching still hold the last angle
// instead of drifting back to 0.
void BodyAnimation::ApplyTurn(Turn turn, float v, float h) {
    if (turn == Turn::None)
        return;
    float target = 0.f;
    // Equal signs turn one way, opposite signs the other: by default v = 1, h = 1 gives 35 and v =
    // -1, h = 1 gives -35. Straight, or a zero on either axis, leaves 0.
    if (turn == Turn::Diagonal && v != 0.f && h != 0.f)
        target = (v > 0.f) == (h > 0.f) ? halfStrafeAngle : -halfStrafeAngle;
    // Covers a share of the remaining angle per frame: at 0.02 s the share is 0.14, so from 0
    // towards 35 it moves 4.9, then about 4.2 degrees.
    smoothAngle = Engine::Mathf::Lerp(smoothAngle, target, hSAngleSmooth * Engine::Time::deltaTime);
}

const std::string& BodyAnimation::NameOf(Clip clip) const {
    switch (clip) {
        case Clip::Idle:
            return idle;
        case Clip::Walk:
            return walk;
        case Clip::Run:
            return run;
        case Clip::StrafeLeft:
            return strafeLeft;
        case Clip::StrafeRight:
            return strafeRight;
        case Clip::Crouch:
            return crouch;
        case Clip::CrouchWalk:
            return crouchWalk;
        case Clip::CrouchStrafeLeft:
            return crouchStrafeLeft;
        case Clip::CrouchStrafeRight:
            return crouchStrafeRight;
        // Count has no name of its own and shares the fallback below.
        case Clip::Falling:
        case Clip::Count:
            break;
    }
    return falling;
}

void BodyAnimation::Describe(Engine::TypeInfo<BodyAnimation>& t) {
    t.Field("idle", &BodyAnimation::idle)
        .Field("walk", &BodyAnimation::walk)
        .Field("run", &BodyAnimation::run)
        .Field("strafeLeft", &BodyAnimation::strafeLeft)
        .Field("strafeRight", &BodyAnimation::strafeRight)
        .Field("crouch", &BodyAnimation::crouch)
        .Field("crouchWalk", &BodyAnimation::crouchWalk)
        .Field("crouchStrafeLeft", &BodyAnimation::crouchStrafeLeft)
        .Field("crouchStrafeRight", &BodyAnimation::crouchStrafeRight)
        .Field("falling", &BodyAnimation::falling)
        .Field("walkSpeed", &BodyAnimation::walkSpeed)
        .Field("backwardsSpeed", &BodyAnimation::backwardsSpeed)
        .Field("runSpeed", &BodyAnimation::runSpeed)
        .Field("strafeSpeed", &BodyAnimation::strafeSpeed)
        .Field("crouchWalkSpeed", &BodyAnimation::crouchWalkSpeed)
        .Field("crouchBackwardsSpeed", &BodyAnimation::crouchBackwardsSpeed)
        .Field("crouchStrafeSpeed", &BodyAnimation::crouchStrafeSpeed)
        .Field("halfStrafeAngle", &BodyAnimation::halfStrafeAngle)
        .Field("hSAngleSmooth", &BodyAnimation::hSAngleSmooth);
}

}  // namespace Gunline
