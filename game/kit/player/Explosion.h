#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/player/IExplosion.h"

namespace Engine {
class AudioClip;
class Collider;
}  // namespace Engine

namespace Gunline {

class DamageInfo;

// Area damage with line of sight and distance falloff, plus a push for loose bodies.
class Explosion : public Engine::Behaviour, public virtual IExplosion {
public:
    int hitMask = 1;
    float damage = 50.f;  ///< At the centre.
    float radius = 7.f;   ///< [Limit: > 0]
    float force = 100.f;
    float upwardsModifier = 0.28f;
    Engine::Ref<Engine::GameObject> fragments;
    std::vector<std::shared_ptr<Engine::AudioClip>> explosionSounds;
    Engine::Ref<ICharacter> owner;
    bool exploded = false;

    // 1 at the centre, 0 at the radius.
    static float Falloff(float distance, float radius);

    void SetHitMask(int mask) override { hitMask = mask; }
    void StartExplode() override;
    void StartExplode(ICharacter* owner) override;
    void StartExplode(ICharacter* owner, float delay) override;
    void StartExplode(float delay) override;
    void SetOwner(ICharacter* value);
    void SetOwnerAndHitMask(ICharacter* value, int mask);
    void Explode(ICharacter* by);

    void Awake() override;
    void Update() override;
    static void Describe(Engine::TypeInfo<Explosion>& t);

private:
    Engine::Sequence ExplodeLater(Engine::Ref<ICharacter> by, float delay);
    // The "SetOwner" message carries the owner's object.
    void SetOwnerObject(Engine::GameObject* ownerObject);

    std::vector<Engine::Collider*> found;
};

}  // namespace Gunline
