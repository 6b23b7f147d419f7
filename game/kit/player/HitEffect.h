#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"

namespace Engine {
class AudioClip;
class GameObject;
class ParticleSystem;
class Texture;
struct RaycastHit;
}  // namespace Engine

namespace Gunline {

// A bullet mark at a hit: the surface kind's texture, sound and particle; it sticks to what was
// hit, then fades away.
class HitEffect : public Engine::Behaviour {
public:
    // What one surface kind looks and sounds like when hit.
    struct SurfaceData {
        std::string name;
        int index = 0;  ///< The SurfaceDetector kind it applies to.
        std::shared_ptr<Engine::Texture> hitTexture;
        std::shared_ptr<Engine::AudioClip> hitSound;
        Engine::Ref<Engine::ParticleSystem> hitParticle;   ///< When blood is asked for.
        Engine::Ref<Engine::ParticleSystem> hitParticle1;  ///< Otherwise.

        static void Describe(Engine::TypeInfo<SurfaceData>& t);
    };

    float lifetime = 3.75f;  ///< Seconds before the fade. [Limit: >= 0]
    int framesX = 2;         ///< Atlas columns. [Limit: >= 1]
    int framesY = 2;         ///< Atlas rows. [Limit: >= 1]
    SurfaceData generic;
    std::vector<SurfaceData> surfaces;

    static void SpawnHitEffect(Engine::GameObject* hitObject, const Engine::RaycastHit& hit,
                               bool showHitTexture, bool showBlood);
    void Configure(const std::shared_ptr<Engine::Texture>& texture,
                   const std::shared_ptr<Engine::AudioClip>& sound, Engine::ParticleSystem* particle);

    void OnDisable() override;
    static void Describe(Engine::TypeInfo<HitEffect>& t);

private:
    Engine::Sequence RemoveDecal(std::shared_ptr<Engine::Texture> texture);
};

}  // namespace Gunline
