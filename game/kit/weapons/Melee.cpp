/*
 * Turns a trigger pull into a melee hit. StartShooting decides whether a swing may begin and hands
 * over to the base class's stages; FinalStageShooting then sweeps a sphere ahead of the muzzle and
 * damages and pushes what it meets first.
 */
#include "game/kit/weapons/Melee.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/playdeadanim.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/DamageInfo.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/IDamageHandler.h"

namespace Gunline {

namespace {
constexpr float kBehindBlade = 0.6f;  ///< About the blade's distance from the holder's eye.
}  // namespace

void Melee::Start() {
    // The base Start runs first; a player's weapon is then set to single fire whatever its mode
    // was, while an NPC's keeps its own.
    WeaponBase::Start();
    if (isPlayerOwned())
        firingMode = EFiringMode::Single;
}

void Melee::StartShooting() {
    if (isPlayerOwned()) {
        // The previous swing is still playing.
        if (SwayState::isPlaying)
            return;
    } else if (!isNPCOwned()) {
        return;
    }
    if (!weaponReady)
        return;
    if (projectileOuter)
        FirstStageShooting();
    else
        Engine::Log::Error("Projectile Outer is not setup! Erron in: " + gameObject()->name);
}

void Melee::FinalStageShooting() {
    Engine::Log::Debug("shooting");
    Engine::Transform* muzzle = projectileOuter.Get();
    Engine::RaycastHit hit;
    // A sweep passes what it starts inside, so it starts behind the blade, within the holder's own
    // capsule (which the mask leaves out): a creature pressed against the blade is still met.
    const Engine::Vector3 start =
        muzzle ? muzzle->position() - muzzle->forward() * kBehindBlade : Engine::Vector3();
    // The length grows by the same 0.6 the start moved back, so a swayRange of 1.5 still reaches
    // 1.5 ahead of the muzzle.
    if (muzzle &&
        Engine::Physics::SphereCast(start, swayRadius, muzzle->forward(), hit, swayRange + kBehindBlade,
                                    hitMask, Engine::QueryTriggerInteraction::Collide)) {
        Engine::Collider* collider = hit.collider;
        Engine::GameObject* root = collider->transform()->root()->gameObject();
        Engine::Log::Debug("cross" + root->name);
        if (collider->isTrigger)
            return;
        // Health is taken from the root object, while the damage handler is looked up on the hit
        // collider's own object, so one swing can do both.
        if (auto* dino = root->GetComponent<Quorvane::playdeadanim>(); dino && dino->dinoHealth > 0.f)
            dino->HealthDec();
        if (auto* handler = collider->gameObject()->GetComponent<IDamageHandler>())
            handler->TakeDamage(
                std::make_shared<DamageInfo>(damage, muzzle->root(), owner.Get(), EDamageType::Melee));
        HitEffect::SpawnHitEffect(hitEffect.Get(), hit, false, true);
        if (Engine::Rigidbody* body = collider->attachedRigidbody(); body && !body->isKinematic) {
            // Mass weakens the push only above 1: a hitForce of 10 gives 17.5, which stays 17.5
            // for a mass of 0.5 and drops to 3.5 for a mass of 5.
            float push = hitForce * 1.75f;
            if (body->mass > 1.f)
                push /= body->mass;
            body->AddForce(muzzle->forward() * push, Engine::ForceMode::Impulse);
        }
    }
    WeaponBase::FinalStageShooting();
}

void Melee::Describe(Engine::TypeInfo<Melee>& t) {
    t.Base<WeaponBase>()
        .Field("damage", &Melee::damage)
        .Field("hitForce", &Melee::hitForce)
        .Field("swayRange", &Melee::swayRange)
        .Field("swayRadius", &Melee::swayRadius)
        .Field("hitEffect", &Melee::hitEffect);
}

}  // namespace Gunline
