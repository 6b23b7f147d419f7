/*
 * Throws the loose pieces of a broken object apart when it is enabled, then removes them after
 * their lifetime. OnEnable pushes each movable body and lists its collider; the LifeTime sequence
 * waits, switches those colliders off and destroys the whole object.
 */
#include "game/kit/player/Debris.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

void Debris::OnEnable() {
    LevelCache::MoveToCache(gameObject());
    Engine::Transform* self = transform();
    if (crashSound) {
        if (Engine::Transform* oneShot = Audio::PlayClipAtPoint(crashSound, self->position()))
            oneShot->SetParent(self);
    }
    std::vector<Engine::Collider*> colliders;
    gameObject()->GetComponentsInChildren(colliders);
    // Emptied first, so enabling the object again does not list a collider twice.
    pieces.clear();
    for (Engine::Collider* c : colliders) {
        Engine::Rigidbody* body = c->attachedRigidbody();
        // Fixed colliders are neither pushed nor listed, so they also stay solid at the end.
        if (!body || body->isKinematic)
            continue;
        // One random value sets both spin and angular drag, so a piece that spins faster is also
        // slowed more.
        const float v = Engine::Random::value();
        body->SetVelocity(Engine::Vector3(0.f));
        body->SetAngularVelocity(Engine::Vector3(v, v, v));
        body->angularDrag = v;
        body->inertiaTensorRotation = Engine::Random::rotation();
        // Mass below 1 counts as 1, which keeps light pieces from flying off. With force 2, a mass
        // of 1 gets 3.5 and a mass of 4 gets 0.875.
        body->AddExplosionForce(force * 1.75f / std::max(1.f, body->mass), self->position(), radius,
                                upwards / 15.f);
        pieces.emplace_back(c);
    }
    StartSequence("LifeTime", LifeTime());
}

Engine::Sequence Debris::LifeTime() {
    float elapsed = 0.f;
    while (elapsed < lifetime) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    // The pieces sink through the ground before they go.
    for (const Engine::Ref<Engine::Collider>& c : pieces) {
        // A piece may have been destroyed during the wait, so each handle is checked.
        if (c)
            c->SetEnabled(false);
    }
    // The delay gives the pieces time to drop out of sight.
    Engine::Destroy(gameObject(), 0.75f);
}

void Debris::Describe(Engine::TypeInfo<Debris>& t) {
    t.Field("lifetime", &Debris::lifetime)
        .Field("radius", &Debris::radius)
        .Field("force", &Debris::force)
        .Field("upwards", &Debris::upwards)
        .Field("crashSound", &Debris::crashSound);
}

}  // namespace Gunline
