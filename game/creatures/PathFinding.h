#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"
#include "engine/core/Transform.h"

namespace Engine {
class Animation;
class AnimationState;
class NavMeshAgent;
}  // namespace Engine

namespace Quorvane {

// A pursuer: stands idle while the player is out of range, runs at the player inside it and plays one of
// its three attacks up close. It only moves and animates (its own clip player: "Idle01", "Run",
// "Attack01" to "Attack03"); it hurts nobody and reports nothing.
class PathFinding : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> TargetObject;  ///< Set in the scene; the player once created.
    float ActiveDistance = 0.f;                   ///< Pursuit range, units.
    Engine::Ref<Engine::NavMeshAgent> Nav;
    int RndAttack = 1;    ///< The attack clip to play next. [Limit: 1..3]
    bool isAnime = true;  ///< Kept for scenes that set it; not read.

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void Describe(Engine::TypeInfo<PathFinding>& t);

private:
    enum Clip { Idle, Run, Attack1, Attack2, Attack3, ClipCount };

    // Fades to `clip` unless it still plays from the last fade: holding a state fades nothing anew.
    void Fade(Clip clip, float seconds);
    void FadeAttack();

    Engine::Ref<Engine::Animation> anim;
    Engine::AnimationState* states[ClipCount] = {};  ///< Resolved once; "Run"'s pace follows the agent.
    int lastFaded = -1;
};

}  // namespace Quorvane
