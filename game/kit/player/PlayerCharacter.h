#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/player/Character.h"

namespace Gunline {

// The player's hit points: pain by hit size, the health bar, and a death that fails the level.
class PlayerCharacter : public Character {
public:
    // The stored player, else the first one in the loaded scenes.
    static ICharacter* Instance();
    static inline Engine::Ref<ICharacter> instance;

    bool isPlayer() const override { return true; }
    bool isNPC() const override { return false; }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void TakeDamage(std::shared_ptr<DamageInfo> info) override;
    float damageModifierByDifficulty() const override;
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int damage) override;
    void OnDie() override;
    void OnRespawn() override { Character::OnRespawn(); }

    static void Describe(Engine::TypeInfo<PlayerCharacter>& t);
};

}  // namespace Gunline
