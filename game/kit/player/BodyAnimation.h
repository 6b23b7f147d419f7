#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Animation;
class AnimationState;
class Transform;
}  // namespace Engine

namespace Gunline {

// The player's body model: cross-fades its clips by the controller's movement flags and the move
// input, and turns the body towards a diagonal walk.
class BodyAnimation : public Engine::Behaviour {
public:
    enum class Clip : int {
        Idle,
        Walk,
        Run,
        StrafeLeft,
        StrafeRight,
        Crouch,
        CrouchWalk,
        CrouchStrafeLeft,
        CrouchStrafeRight,
        Falling,
        Count
    };
    enum class Turn : int { None, Diagonal, Straight };
    struct Choice {
        Clip clip = Clip::Idle;
        bool setSpeed = false;
        float speed = 1.f;
        Turn turn = Turn::None;
    };

    std::string idle = "idle", walk = "walk", run = "run", strafeLeft = "strafeLeft",
                strafeRight = "strafeRight", crouch = "crouch", crouchWalk = "crouchWalk",
                crouchStrafeLeft = "crouchStrafeLeft", crouchStrafeRight = "crouchStrafeRight",
                falling = "falling";
    float walkSpeed = 1.2f;
    float backwardsSpeed = 0.72f;
    float runSpeed = 1.15f;
    float strafeSpeed = 0.8f;
    float crouchWalkSpeed = 0.75f;
    float crouchBackwardsSpeed = 0.45f;
    float crouchStrafeSpeed = 0.5f;
    float halfStrafeAngle = 35.f;  ///< Body turn while moving diagonally, degrees.
    float hSAngleSmooth = 7.f;     ///< Rate of that turn, per second.

    float smoothAngle = 0.f;  ///< Current yaw of the body against the player, degrees.

    // The clip, its speed and the body turn for the controller's flags and the move input (v, h).
    Choice Choose(bool grounded, bool crouched, bool moving, bool running, float v, float h) const;
    Clip current() const { return currentClip; }

    void Awake() override;
    void LateUpdate() override;

    static void Describe(Engine::TypeInfo<BodyAnimation>& t);

private:
    const std::string& NameOf(Clip clip) const;
    void ApplyTurn(Turn turn, float v, float h);
    // Upright at the player's heading turned by `smoothAngle`, whatever the pitch of the look.
    void StandUpright();

    Engine::Ref<Engine::Animation> m_Animation;
    Engine::Ref<Engine::Transform> m_Transform;
    std::array<Engine::AnimationState*, static_cast<size_t>(Clip::Count)> states{};  ///< Resolved once.
    Clip currentClip = Clip::Count;  ///< Count: none started yet.
};

}  // namespace Gunline
