/*
 * Launches copies of a weapon's projectile template, moves them each physics step and turns their
 * end into damage, effects or an explosion. SpawnFromWeapon hands the copy to Configure, which
 * readies sound, physics and the lifetime timer. FixedUpdate then looks for an enemy far ahead
 * and, failing that, for a hit along its own path; both lead to Impact, which clears movement so
 * that flight stops. Impact and the timer try IsExplosionObject first, and its result tells them
 * whether the object is already being destroyed.
 */
#include "game/kit/weapons/Projectile.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/creatures/playdeadanim.h"
#include "game/kit/player/DamageInfo.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/IDamageHandler.h"
#include "game/kit/player/IExplosion.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/SmoothFollow.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/ComponentExtensions.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/Shell.h"
#include "game/shared/LevelFlags.h"

namespace Gunline {

namespace {
constexpr float kEnemyLineLength = 1000.f;

// The arrow's own camera follows what it stuck in, from higher up when the player stands high.
void FollowWithCamera(Engine::GameObject* camera, Engine::Transform* target) {
    SmoothFollow* follow = camera->GetComponent<SmoothFollow>();
    if (!follow)
        return;
    follow->target = target;
    follow->height = Quorvane::LevelFlags::changeCamPos ? 35.f : 28.f;
    follow->SetEnabled(true);
}
}  // namespace

// Returns null when the slot has no projectile, the muzzle is unset or the copy fails. The bonuses
// go to the copy, so the template keeps its own numbers and they don't pile up from shot to shot.
Projectile* Projectile::SpawnFromWeapon(Firearms* weapon) {
    Projectile* original = weapon->currentSlot().projectileObject.Get();
    Engine::Transform* muzzle = weapon->projectileOuter.Get();
    if (!original || !muzzle)
        return nullptr;
    Projectile* p = ComponentExtensions::SpawnCopy(original, muzzle->position(), muzzle->rotation());
    if (!p)
        return nullptr;
    p->hitMask = weapon->hitMask;
    p->owner = weapon->owner;
    p->damage += weapon->addDamage;
    // Must come before Configure, which takes the ballistic impulse from speed: 75 becomes 275,
    // giving an impulse between 233.75 and 316.25.
    p->speed += 200.f;
    p->Configure();
    return p;
}

void Projectile::Configure() {
    m_Transform = transform();
    nextPosition = prevPosition = m_Transform->position();
    // The match is exact, suffix included: renaming the template would turn off the camera and
    // agent handling in EnemyLine.
    isArrowSimple = gameObject()->name == "ArrowSimple(Clone)";

    if (subType == EProjectileSubType::Throw || subType == EProjectileSubType::Rocket) {
        m_Audio = GetComponent<Engine::AudioSource>();
        if (!m_Audio) {
            Engine::Log::Warning("AudioSource is not found! Warning in " + gameObject()->name);
            m_Audio = gameObject()->AddComponent<Engine::AudioSource>();
        }
        Audio::SetupForSFX(m_Audio.Get());
        if (subType == EProjectileSubType::Rocket) {
            m_Audio->pitch = Engine::Time::timeScale;
            m_Audio->clip = sound;
            m_Audio->loop = true;
            m_Audio->Play();
            defaultAnges = m_Transform->localEulerAngles();
        }
        // The subtype overrules the template's type, and must do so before the ballistic test
        // below: a thrown object needs the launch impulse, while a rocket is moved by FixedUpdate.
        type = subType == EProjectileSubType::Throw ? EProjectileType::Ballistic : EProjectileType::Simple;
    }

    if (subType == EProjectileSubType::Arrow) {
        // A flying arrow can neither be picked up nor collide.
        if (Pickup* pickup = GetComponent<Pickup>())
            pickup->SetEnabled(false);
        if (Engine::Collider* c = GetComponent<Engine::Collider>())
            c->SetEnabled(false);
    }

    if (type == EProjectileType::Ballistic) {
        if (Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>()) {
            body->isKinematic = false;
            body->useGravity = true;
            const float impulse = Engine::Random::Range(0.85f * speed, 1.15f * speed);
            body->AddForce(m_Transform->forward() * impulse, Engine::ForceMode::Impulse);
        }
    }
    movement = true;
    StartSequence("LifeTime", LifeTime());
}

void Projectile::Update() {
    if (Quorvane::LevelFlags::level_clear || Quorvane::LevelFlags::level_failed)
        return;
    // A pause or a result panel owns time scale 0; only flight itself may slow or restore it.
    if (Engine::Time::timeScale == 0.f)
        return;
    Engine::Time::timeScale = time_frez ? 0.5f : 1.f;
}

void Projectile::FixedUpdate() {
    if (!movement)
        return;
    if (EnemyLine())
        return;

    prevPosition = nextPosition;
    const Engine::Vector3 position = m_Transform->position();
    // Thrown objects are moved by physics and cast no path ray. Their position is still recorded
    // because IsExplosionObject places the blast from nextPosition.
    if (subType == EProjectileSubType::Throw) {
        nextPosition = position;
        return;
    }
    // Rockets and ballistic bodies have already moved, so the ray covers the stretch behind them.
    // A simple projectile is tested before it moves: at speed 275 and a step of 0.02 s it looks
    // 5.5 units ahead, then goes there if nothing is in the way.
    if (subType == EProjectileSubType::Rocket || type == EProjectileType::Ballistic)
        nextPosition = position;
    else
        nextPosition = nextPosition + m_Transform->forward() * speed * Engine::Time::fixedDeltaTime;

    const Engine::Vector3 path = nextPosition - prevPosition;
    const float distance = glm::length(path);
    // A body that has not moved yet has a path of length 0, and dividing by that would give no
    // valid direction.
    if (distance > 0.f) {
        Engine::RaycastHit hit;
        // Triggers on the path are flown through, so the nearest solid one is what counts.
        if (Engine::Physics::Raycast(prevPosition, path / distance, hit, distance, hitMask,
                                     Engine::QueryTriggerInteraction::Ignore)) {
            hitInfo = hit;
            Impact(hit);
            return;
        }
    }

    if (subType == EProjectileSubType::Rocket) {
        // Either mode keeps the wobble from adding up over the steps. UpdateStart restores the
        // launch angles before the new turn, so the rocket stays tilted until the next step;
        // UpdateEnd restores them after the move.
        if (resetAngles == EResetModes::UpdateStart)
            m_Transform->SetLocalEulerAngles(defaultAnges);
        // The sign is drawn anew each step and shared by the three axes: a noise of 8 on one axis
        // turns the rocket by 2 or -2 degrees.
        const float divisor = Engine::Random::value() <= 0.5f ? -4.f : 4.f;
        m_Transform->Rotate(noise / divisor, Engine::Space::Self);
        m_Transform->Translate(Engine::Vector3(0.f, 0.f, speed * Engine::Time::fixedDeltaTime),
                               Engine::Space::Self);
        if (resetAngles == EResetModes::UpdateEnd)
            m_Transform->SetLocalEulerAngles(defaultAnges);
    } else if (type == EProjectileType::Simple) {
        m_Transform->SetPosition(nextPosition);
    }
}

// Treats an enemy up to 1000 units ahead as if the projectile had already arrived. True means
// Impact has run and FixedUpdate must do no more.
bool Projectile::EnemyLine() {
    Engine::RaycastHit hit;
    // Triggers count here, unlike on the path ray, so a trigger nearer than the enemy gives false
    // and ordinary flight goes on.
    if (!Engine::Physics::Raycast(m_Transform->position(), m_Transform->forward(), hit, kEnemyLineLength,
                                  hitMask, Engine::QueryTriggerInteraction::Collide))
        return false;
    Engine::Collider* collider = hit.collider;
    if (!collider || collider->isTrigger || !collider->gameObject()->CompareTag("Enemy"))
        return false;
    hitInfo = hit;
    Engine::GameObject* root = collider->transform()->root()->gameObject();
    if (isArrowSimple) {
        time_frez = true;
        if (m_Transform->childCount() > 0) {
            if (auto* cam = m_Transform->GetChild(0)->gameObject()->GetComponent<Engine::Camera>())
                cam->SetEnabled(true);
        }
        if (auto* agent = root->GetComponent<Engine::NavMeshAgent>())
            agent->isStopped = true;
    }
    if (auto* dino = root->GetComponent<Quorvane::playdeadanim>()) {
        if (dino->dinoHealth > 0.f) {
            dino->HealthDec();
            collider->SetEnabled(false);
        }
    }
    if (Engine::GameObject* blood = bloodEffect.Get())
        ComponentExtensions::SpawnCopy(blood, hit.point, m_Transform->rotation());
    Impact(hit);
    return true;
}

void Projectile::Impact(const Engine::RaycastHit& hit) {
    movement = false;
    // The explosion is placed from nextPosition, so the hit point has to be stored before the call
    // below.
    nextPosition = hit.point;
    Engine::Collider* collider = hit.collider;
    if (IsExplosionObject())
        return;
    m_Transform->SetPosition(hit.point);

    bool showHitTexture = subType == EProjectileSubType::Bullet;
    if (collider) {
        if (auto* handler = collider->gameObject()->GetComponent<IDamageHandler>()) {
            handler->TakeDamage(
                std::make_shared<DamageInfo>(damage, m_Transform.Get(), owner.Get(), EDamageType::Impact));
            showHitTexture = !handler->isPlayer() && !handler->isNPC();
        }
    }
    const bool showBlood = !isArrowSimple;
    HitEffect::SpawnHitEffect(decalObject.Get(), hit, showHitTexture, showBlood);

    if (Engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr) {
        if (!body->isKinematic) {
            // The push grows with the square of the damage: 65 gives 6.5 * 1300 / 100 = 84.5, and
            // a body of mass 2 gets half, 42.25. Masses up to 1 are not scaled, so a light body
            // gets no more than the full push.
            float push = (damage / 10.f) * (damage * 20.f) / 100.f;
            if (body->mass > 1.f)
                push /= body->mass;
            body->AddForce(m_Transform->forward() * push, Engine::ForceMode::Impulse);
        }
    }

    if (subType == EProjectileSubType::Arrow) {
        Engine::Collider* own = GetComponent<Engine::Collider>();
        if (!own) {
            Engine::Log::Warning("Collider is not found! Projectile(Arrow) has been destroyed! Warning in " +
                                 gameObject()->name);
            Engine::Destroy(gameObject());
            return;
        }
        own->SetEnabled(true);
        if (type == EProjectileType::Ballistic) {
            if (Engine::Rigidbody* body = own->attachedRigidbody()) {
                body->SetVelocity(Engine::Vector3(0.f));
                body->useGravity = false;
                body->isKinematic = true;
                body->Sleep();
            }
        }
        if (Pickup* pickup = GetComponent<Pickup>())
            pickup->SetEnabled(true);
        Engine::Transform* hitTransform = hit.transform;
        // The arrow hangs on the first child of what it hit, so it moves along with that part. A
        // target without children leaves its parent unchanged.
        if (hitTransform && hitTransform->childCount() > 0)
            m_Transform->SetParent(hitTransform->GetChild(0));
        if (m_Transform->childCount() > 0 && hitTransform)
            FollowWithCamera(m_Transform->GetChild(0)->gameObject(), hitTransform->root());
        time_frez = false;
        Engine::Destroy(gameObject(), 1.f);
    } else if (!time_frez) {
        Engine::Destroy(gameObject());
    } else {
        time_frez = false;
        Engine::Time::timeScale = 1.f;
    }
    // EnemyLine may have switched this collider off before calling Impact.
    if (collider)
        collider->SetEnabled(true);
}

// Without a template nothing is changed and the caller has to finish the object itself. With one,
// the object is destroyed and the result is true even if the copy has no IExplosion.
bool Projectile::IsExplosionObject() {
    Engine::GameObject* explosion = explosionObject.Get();
    if (!explosion)
        return false;
    // One unit back along the flight, so the blast starts in front of the struck surface rather
    // than in it.
    m_Transform->SetPosition(nextPosition - m_Transform->forward());
    Engine::GameObject* copy =
        ComponentExtensions::SpawnCopy(explosion, m_Transform->position(), Engine::Random::rotation());
    if (IExplosion* e = copy ? copy->GetComponent<IExplosion>() : nullptr) {
        e->SetHitMask(hitMask);
        e->StartExplode(owner.Get());
    }
    Engine::Destroy(gameObject());
    return true;
}

void Projectile::OnCollisionEnter(const Engine::Collision& collision) {
    if (subType != EProjectileSubType::Throw)
        return;
    // The result is ignored: without an explosion template the object stays until LifeTime removes
    // it.
    if (impactAfterHit) {
        IsExplosionObject();
        return;
    }
    if (glm::length(collision.relativeVelocity) > 0.5f && m_Audio && sound) {
        m_Audio->pitch = Engine::Time::timeScale;
        m_Audio->PlayOneShot(sound);
    }
}

void Projectile::OnDisable() {
    Engine::Destroy(gameObject());
}

// The wait comes before the addition, so the frame of launch is not counted towards the lifetime.
Engine::Sequence Projectile::LifeTime() {
    float elapsed = 0.f;
    while (elapsed < lifetime) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime;
    }
    if (!IsExplosionObject())
        Engine::Destroy(gameObject());
}

void Projectile::Describe(Engine::TypeInfo<Projectile>& t) {
    t.Field("type", &Projectile::type)
        .Field("subType", &Projectile::subType)
        .Field("damage", &Projectile::damage)
        .Field("speed", &Projectile::speed)
        .Field("lifetime", &Projectile::lifetime)
        .Field("explosionObject", &Projectile::explosionObject)
        .Field("decalObject", &Projectile::decalObject)
        .Field("shellObject", &Projectile::shellObject)
        .Field("sound", &Projectile::sound)
        .Field("impactAfterHit", &Projectile::impactAfterHit)
        .Field("noise", &Projectile::noise)
        .Field("resetAngles", &Projectile::resetAngles)
        .Field("bloodEffect", &Projectile::bloodEffect);
}

}  // namespace Gunline
