/*
 * Sets off a blast once: it hurts and pushes what it can see within its radius, then plays its
 * effects and removes itself. The StartExplode calls, at once or after a delay, and Update all end
 * in Explode, where the exploded flag lets only the first through. Update fires as soon as an
 * owner is set, so giving an enabled explosion an owner is itself a trigger.
 */
#include "game/kit/player/Explosion.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/player/DamageInfo.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/IDamageHandler.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

// Falls in a straight line: with radius 7, a distance of 3.5 gives 0.5. Beyond the radius the
// result is negative, so callers must keep the distance within it.
float Explosion::Falloff(float distance, float radius) {
    return (100.f - distance / radius * 100.f) / 100.f;
}

void Explosion::StartExplode() {
    Explode(nullptr);
}

void Explosion::StartExplode(ICharacter* by) {
    Explode(by);
}

void Explosion::StartExplode(ICharacter* by, float delay) {
    // Without a delay the blast happens inside this call, not on a later frame.
    if (delay <= 0.f) {
        Explode(by);
        return;
    }
    // The owner waits as a handle, so if it is destroyed during the delay the blast goes off with
    // no owner.
    StartSequence("ExplodeLater", ExplodeLater(Engine::Ref<ICharacter>(by), delay));
}

void Explosion::StartExplode(float delay) {
    StartExplode(nullptr, delay);
}

void Explosion::SetOwner(ICharacter* value) {
    owner = value;
}

void Explosion::SetOwnerAndHitMask(ICharacter* value, int mask) {
    owner = value;
    hitMask = mask;
}

// A null object, or one without a character, clears the owner, and Update then keeps waiting.
void Explosion::SetOwnerObject(Engine::GameObject* ownerObject) {
    SetOwner(ownerObject ? ownerObject->GetComponent<ICharacter>() : nullptr);
}

Engine::Sequence Explosion::ExplodeLater(Engine::Ref<ICharacter> by, float delay) {
    float elapsed = 0.f;
    while (elapsed < delay) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    Explode(by.Get());
}

void Explosion::Awake() {
    // Update has to run for an owner set later to be noticed.
    SetEnabled(true);
}

void Explosion::Update() {
    if (!owner)
        return;
    // Switched off before exploding, so the polling ends with this frame.
    SetEnabled(false);
    Explode(owner.Get());
}

void Explosion::Explode(ICharacter* by) {
    if (exploded)
        return;
    // Set before any damage is dealt, so a target that sets this explosion off again from its own
    // TakeDamage gets no second blast.
    exploded = true;
    Engine::Transform* self = transform();
    const Engine::Vector3 centre = self->position();
    if (fragments)
        Engine::Instantiate(fragments.Get(), centre, self->rotation());

    const Engine::Collider* own = GetComponent<Engine::Collider>();
    // One record serves all targets. SetInfo refills it for each, which also undoes the scaling a
    // damage point may have done in place.
    auto record = std::make_shared<DamageInfo>();
    Engine::Physics::OverlapSphere(centre, radius, found, hitMask);
    for (Engine::Collider* c : found) {
        if (c == own || c->isTrigger)
            continue;
        const Engine::Vector3 toTarget = c->bounds().center - centre;
        const float length = glm::length(toTarget);
        // A target centred exactly on the blast has no direction, and the division below would
        // fail.
        if (length <= 0.f)
            continue;
        Engine::RaycastHit hit;
        // Only what the blast can see: a wall in between takes it all.
        if (!Engine::Physics::Raycast(centre, toTarget / length, hit, radius, hitMask) || hit.collider != c)
            continue;
        // Distance is taken to the surface the ray struck, not to the target's centre. With damage
        // 50 and radius 7, a surface 3.5 away takes 25.
        const float falloff = Falloff(glm::distance(centre, hit.point), radius);
        if (IDamageHandler* handler = c->GetComponent<IDamageHandler>()) {
            record->SetInfo(damage * falloff, self, by, EDamageType::Explosion);
            handler->TakeDamage(record);
            if (handler->isPlayer())
                PlayerCamera::Shake(falloff * 0.5f, falloff);
        }
        // The push needs no damage handler, so loose props move too. Mass below 1 counts as 1: at
        // falloff 0.5 and force 100, a body of mass 2 gets 43.75.
        if (Engine::Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic)
            body->AddExplosionForce(falloff * 1.75f * force / std::max(1.f, body->mass), centre, radius,
                                    upwardsModifier);
    }

    // The object stays for the longer of its own sound and its particles; with neither, it goes
    // without delay.
    float lifetime = 0.f;
    const std::shared_ptr<Engine::AudioClip> clip = Audio::GetRandomClip(explosionSounds);
    if (Engine::AudioSource* source = GetComponent<Engine::AudioSource>()) {
        Audio::SetupForSFX(source);
        if (clip) {
            source->PlayOneShot(clip);
            lifetime = clip->length();
        }
    } else if (clip) {
        // The sound plays apart from this object, so it adds nothing to the lifetime.
        Audio::PlayClipAtPoint(clip, centre);
    }
    if (Engine::ParticleSystem* particles = GetComponent<Engine::ParticleSystem>()) {
        particles->loop = false;
        particles->playOnAwake = false;
        particles->Play();
        lifetime = std::max(lifetime, particles->startLifetime);
    }
    LevelCache::MoveToCache(gameObject());
    Engine::Destroy(gameObject(), lifetime);
}

void Explosion::Describe(Engine::TypeInfo<Explosion>& t) {
    t.Field("hitMask", &Explosion::hitMask)
        .Field("damage", &Explosion::damage)
        .Field("radius", &Explosion::radius)
        .Field("force", &Explosion::force)
        .Field("upwardsModifier", &Explosion::upwardsModifier)
        .Field("fragments", &Explosion::fragments)
        .Field("explosionSounds", &Explosion::explosionSounds)
        .Message("SetOwner", &Explosion::SetOwnerObject);
}

}  // namespace Gunline
