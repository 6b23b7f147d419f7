#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/GNLEvent.h"
#include "game/kit/player/Health.h"
#include "game/kit/player/ICharacter.h"

namespace Gunline {

// A character: health that owns damage, sounds its pain and death, and switches its body's layers.
class Character : public Health, public virtual ICharacter {
public:
    int damageToPain = 15;   ///< Scaled damage at or above which the player feels pain.
    int percentToPain = 10;  ///< Health percentage at or below which every hit is painful.
    std::shared_ptr<Engine::AudioClip> deathSound;
    std::vector<std::shared_ptr<Engine::AudioClip>> painSounds;
    int deathLayer = 2;    ///< Layer of every damage point at death. [Limit: 0..31]
    GNLEvent OnPain;       ///< Raised by PlayPainEffect.
    int nativeLayer = 11;  ///< The object's own layer, read on creation.

    static inline int count = 0;  ///< Taken off the level's enemy counter at a death.

    Engine::Transform* m_Transform() const override { return myTransform.Get(); }
    Engine::AudioSource* m_Audio() const override { return myAudio.Get(); }
    bool isActive() const override { return isActiveAndEnabled(); }
    void SetActive(bool value) override { SetEnabled(value); }
    void Kill() override;
    void PlayPainEffect() override;

    bool isNPC() const override { return true; }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override {}
    void OnRespawn() override { Health::OnRespawn(); }
    void TakeDamage(std::shared_ptr<DamageInfo> info) override { Health::TakeDamage(std::move(info)); }
    float damageModifierByDifficulty() const override;
    bool IncrementHealth(int amount) override { return Health::IncrementHealth(amount); }
    bool DecrementHealth(int damage) override { return Health::DecrementHealth(damage); }
    void OnDie() override;

    static void Describe(Engine::TypeInfo<Character>& t);

protected:
    void SetDamagePointsLayer(int layer);

private:
    Engine::Ref<Engine::Transform> myTransform;
    Engine::Ref<Engine::AudioSource> myAudio;
};

}  // namespace Gunline
