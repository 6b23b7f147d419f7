/*
 * Works on a copy of the emitter's particles each frame, turning marked ones into short-lived
 * splash objects and then handing the whole list back.
 */
#include "game/frontend/SplashScript_Legacy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"

namespace Quorvane {

void SplashScript_Legacy::Awake() {
    emitter = GetComponent<Engine::ParticleSystem>();
}

void SplashScript_Legacy::LateUpdate() {
    if (!emitter || !splash)
        return;
    particles.assign(emitter->particles().begin(), emitter->particles().end());
    const float maxEnergy = emitter->startLifetime;
    // With startLifetime 2, a particle of lifetime 5 and age 1 has 4 left and splashes.
    for (Engine::ParticleSystem::Particle& p : particles) {
        // A particle's energy is the life it has left.
        if (p.lifetime - p.age > maxEnergy) {
            Engine::GameObject* copy = Engine::Instantiate(splash, p.position, Engine::Quat::Identity());
            // Leaves no remaining life, so the particle cannot splash again.
            p.age = p.lifetime;
            Engine::Destroy(copy, kSplashLife);
        }
    }
    emitter->SetParticles(particles);
}

}  // namespace Quorvane
