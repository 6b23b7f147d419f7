/*
 * Chooses between idling, running and attacking by comparing the distance to the target with
 * ActiveDistance and the agent's stopping distance. Awake resolves the agent and target, Start the
 * animation states, and LateUpdate then picks a clip, switches the agent on or off and renews its
 * destination. Fade and FadeAttack share lastFaded, which lets the same choice be made every frame
 * without restarting its clip.
 */
#include "game/creatures/PathFinding.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"

namespace Quorvane {

namespace {
constexpr float kLoopFade = 0.2f;
constexpr float kAttackFade = 0.3f;
constexpr const char* kClipNames[] = {"Idle01", "Run", "Attack01", "Attack02", "Attack03"};
}  // namespace

void PathFinding::Awake() {
    Nav = GetComponent<Engine::NavMeshAgent>();
    if (!TargetObject)
        Engine::Log::Error("PathFinding TargetObject is not setup. Error in: " + name());
    else if (Nav)
        Nav->SetDestination(TargetObject->position());
    // Replaces the scene's target, which until here has only served for the first destination.
    if (Engine::GameObject* player = Engine::GameObject::Find("Player"))
        TargetObject = player->transform();
    if (!Nav)
        Engine::Log::Error("PathFinding has no NavMeshAgent. Error in: " + name());
}

void PathFinding::Start() {
    anim = GetComponent<Engine::Animation>();
    if (anim) {
        for (int i = 0; i < ClipCount; ++i)
            states[i] = anim->GetState(kClipNames[i]);
    } else {
        Engine::Log::Warning("PathFinding finds no Animation on its object. Error in: " + name());
    }
}

void PathFinding::LateUpdate() {
    if (!TargetObject || !Nav)
        return;
    const Engine::Vector3 target = TargetObject->position();
    const float d = glm::distance(transform()->position(), target);
    const float sd = Nav->stoppingDistance;
    // Several branches may fade in one frame; the last one wins, as the sequences they stand for do.
    if (d > ActiveDistance) {
        Fade(Idle, kLoopFade);
        Nav->SetEnabled(false);
    }
    // With a stopping distance of 2 and an ActiveDistance of 30, a target 10 away is run at and
    // one 3 away is attacked. Between 3.8 and 4 the current clip carries on unless the enabled
    // agent has come to rest.
    if (d < ActiveDistance && d > 2.f * sd) {
        Fade(Run, kLoopFade);
        Nav->SetEnabled(true);
    }
    // The agent's velocity is in the world; its own forward part is what the legs keep pace with, so
    // a run east or west strides as a run north does.
    const float forwardSpeed = glm::dot(Nav->velocity(), transform()->forward());
    // RndAttack is drawn anew only in frames without an attack, so one spell of attacking keeps to
    // one clip.
    if ((Nav->enabled() && Nav->velocity() == Engine::Vector3(0.f)) || d < 1.9f * sd)
        FadeAttack();
    else
        RndAttack = Engine::Random::Range(1, 4);
    if (Nav->enabled()) {
        Nav->SetDestination(target);
        // An agent with speed 4 moving forward at 2 plays "Run" at half pace. The check on speed
        // keeps the division from zero.
        if (states[Run] && Nav->speed > 0.f)
            states[Run]->speed = std::abs(forwardSpeed) / Nav->speed;
    }
}

void PathFinding::Fade(Clip clip, float seconds) {
    if (!anim)
        return;
    const Engine::AnimationState* state = states[clip];
    // A state that is no longer enabled is faded in again, so a clip that has ended can restart.
    if (clip == lastFaded && state && state->enabled)
        return;
    lastFaded = clip;
    anim->CrossFade(kClipNames[clip], seconds);
}

void PathFinding::FadeAttack() {
    if (RndAttack >= 1 && RndAttack <= 3) {
        // Attack1 is 2 in the enum, so RndAttack 3 gives 2 + 3 - 1 = 4, which is Attack3.
        Fade(static_cast<Clip>(Attack1 + RndAttack - 1), kAttackFade);
    } else if (anim) {
        // This clip has no Clip value, so -1 makes the next Fade go through.
        lastFaded = -1;
        anim->CrossFade("Attack0" + std::to_string(RndAttack), kAttackFade);
    }
}

void PathFinding::Describe(Engine::TypeInfo<PathFinding>& t) {
    t.Field("TargetObject", &PathFinding::TargetObject)
        .Field("ActiveDistance", &PathFinding::ActiveDistance)
        .Field("Nav", &PathFinding::Nav)
        .Field("RndAttack", &PathFinding::RndAttack)
        .Field("isAnime", &PathFinding::isAnime);
}

}  // namespace Quorvane
