#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class AudioClip;
class Collider;
}  // namespace Engine

namespace Gunline {

// The pieces of something that broke: flung apart once, then cleared away.
class Debris : public Engine::Behaviour {
public:
    float lifetime = 7.f;  ///< Seconds before the pieces go. [Limit: >= 0]
    float radius = 4.f;
    float force = 2.f;
    float upwards = 5.f;
    std::shared_ptr<Engine::AudioClip> crashSound;

    void OnEnable() override;
    static void Describe(Engine::TypeInfo<Debris>& t);

private:
    Engine::Sequence LifeTime();

    std::vector<Engine::Ref<Engine::Collider>> pieces;
};

}  // namespace Gunline
