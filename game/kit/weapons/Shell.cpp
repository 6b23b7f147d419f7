/*
 * Ejects a spent case for the weapon's current ammunition and sees it through to its removal.
 * SpawnFromWeapon picks the template from the slot's projectile and passes a random push to
 * Configure, which sets the case spinning and starts LifeTime. Contacts then add fresh spin
 * through AddTorque until the time is up.
 */
#include "game/kit/weapons/Shell.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/ComponentExtensions.h"
#include "game/kit/utils/LevelCache.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/Projectile.h"

namespace Gunline {

Shell* Shell::SpawnFromWeapon(Firearms* weapon) {
    const Projectile* projectile = weapon->currentSlot().projectileObject.Get();
    Shell* original = projectile ? projectile->shellObject.Get() : nullptr;
    // Ammunition without a case is a normal setup and gives null silently, whereas a missing shell
    // exit below is logged as an error.
    if (!original)
        return nullptr;
    Engine::Transform* exit = weapon->shellOuter.Get();
    if (!exit) {
        Engine::Log::Error("ERROR: Shell Outer is not setup! Error in: " + weapon->gameObject()->name);
        return nullptr;
    }
    Shell* shell = ComponentExtensions::SpawnCopy(original, exit->position(), Engine::Random::rotation());
    if (!shell)
        return nullptr;
    // With a shelloutForce of 90 the draw lies between 67.5 and 112.5, and the division by 45
    // makes that a push of 1.5 to 2.5.
    const float force = Engine::Random::Range(0.75f * weapon->shelloutForce, 1.25f * weapon->shelloutForce);
    shell->Configure(exit->forward() * force / 45.f);
    return shell;
}

void Shell::Configure(Engine::Vector3 outForce) {
    LevelCache::MoveToCache(this);
    m_Audio = GetComponent<Engine::AudioSource>();
    if (m_Audio)
        Audio::SetupForSFX(m_Audio.Get());
    m_Rigidbody = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->AddForce(outForce, Engine::ForceMode::Impulse);
        body->maxAngularVelocity = Engine::Random::Range(26.f, 38.f);
        body->SetAngularVelocity(Engine::Vector3(0.f, 2.5f, 0.f));
        body->SetVelocity(Engine::Vector3(0.f, 2.5f, 0.f));
        body->constraints = Engine::kConstraintNone;
        // Needs m_Rigidbody, which was found above.
        AddTorque(Engine::Random::Range(-0.25f, 0.4f));
    }
    StartSequence("LifeTime", LifeTime());
}

void Shell::AddTorque(float value) {
    const float u = Engine::Random::value();
    const Engine::Vector3 angles = Engine::Quat::EulerAngles(Engine::Random::rotation());
    // Flipping the sign half the time evens out the lopsided ranges of the callers: -0.25 to 0.4
    // becomes anything from -0.4 to 0.4.
    if (u <= 0.5f)
        value = -value;
    if (Engine::Rigidbody* body = m_Rigidbody.Get())
        body->AddRelativeTorque(angles * value);
}

void Shell::OnCollisionEnter(const Engine::Collision& collision) {
    // Soft contacts get neither sound nor spin, so a case coming to rest is not kicked up again.
    if (glm::length(collision.relativeVelocity) < 0.5f)
        return;
    // The spin limit drops from 26-38 in flight to 12-18, so the case tumbles more slowly once it
    // has struck something.
    if (Engine::Rigidbody* body = m_Rigidbody.Get())
        body->maxAngularVelocity = Engine::Random::Range(12.f, 18.f);
    AddTorque(Engine::Random::Range(-0.35f, 0.5f));
    if (m_Audio && hitSFX) {
        m_Audio->pitch = Engine::Time::timeScale;
        m_Audio->PlayOneShot(hitSFX);
    }
}

Engine::Sequence Shell::LifeTime() {
    float elapsed = 0.f;
    while (elapsed < lifetime) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    // It falls through the ground before it goes.
    if (Engine::Collider* c = GetComponent<Engine::Collider>())
        c->SetEnabled(false);
    // The delay leaves time for the fall to be seen after the collider is off.
    Engine::Destroy(gameObject(), 0.32f);
}

void Shell::Describe(Engine::TypeInfo<Shell>& t) {
    t.Field("lifetime", &Shell::lifetime).Field("hitSFX", &Shell::hitSFX);
}

}  // namespace Gunline
