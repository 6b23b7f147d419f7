#pragma once

#include <vector>

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane {

// Splashes for the particle emitter on its object: a particle whose remaining life is raised above
// the emitter's longest (by a collision, say) leaves a copy of `splash` where it is, gone 0.5 s later.
class SplashScript_Legacy : public Engine::Behaviour {
public:
    static constexpr float kSplashLife = 0.5f;
    Engine::Ref<Engine::GameObject> splash;

    void Awake() override;
    void LateUpdate() override;

    static void Describe(Engine::TypeInfo<SplashScript_Legacy>& t) {
        t.Field("splash", &SplashScript_Legacy::splash);
    }

private:
    Engine::Ref<Engine::ParticleSystem> emitter;
    std::vector<Engine::ParticleSystem::Particle> particles;  ///< Reused: no allocation per frame.
};

}  // namespace Quorvane
