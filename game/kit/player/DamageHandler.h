#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/IDamageHandler.h"

namespace Gunline {

// Base of everything in a level that can be hurt: the hit indicator rule, the last record, and the
// damage a raw value comes to after armour and difficulty.
class DamageHandler : public Engine::Behaviour, public virtual IDamageHandler {
public:
    std::shared_ptr<DamageInfo> m_lastDamage;  ///< The last record passed to TakeDamage.
    EArmorType armorType = EArmorType::None;
    int surfaceIndex = 0;

    EArmorType ArmorType() const override { return armorType; }
    void SetArmorType(EArmorType type) override { armorType = type; }
    int SurfaceIndex() const override { return surfaceIndex; }
    std::shared_ptr<DamageInfo> lastDamage() const override { return m_lastDamage; }
    virtual void SetLastDamage(std::shared_ptr<DamageInfo> info) { m_lastDamage = std::move(info); }
    bool isAlive() const override = 0;
    bool isPlayer() const override { return false; }
    bool isNPC() const override { return false; }
    // The indicator rule and the bookkeeping; derived classes call it first.
    void TakeDamage(std::shared_ptr<DamageInfo> info) override;
    virtual float damageModifierByDifficulty() const { return 1.f; }

    // hardness × damage × difficulty modifier, in single precision, rounded halves to even.
    int CalcDamage(float damage) const;

    // The difficulty tables: damage non-player characters take, and damage the player takes.
    static float CharacterDamageModifier(EDifficultyLevel level);
    static float PlayerCharacterDamageModifier(EDifficultyLevel level);

    static void Describe(Engine::TypeInfo<DamageHandler>& t);

private:
    float getHardness() const;
};

}  // namespace Gunline
