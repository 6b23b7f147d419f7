/*
 * Decides when a hit shows the player's hit marker, keeps the last damage record, and turns raw
 * damage into the whole number taken off health. Armour and difficulty are both plain multipliers,
 * combined in CalcDamage. TakeDamage only does the marker and the record; it subtracts nothing
 * itself.
 */
#include "game/kit/player/DamageHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeInfo.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/ICharacter.h"

namespace Gunline {

void DamageHandler::TakeDamage(std::shared_ptr<DamageInfo> info) {
    if (!info)
        return;
    const EDamageIndication indication = GameSettings::DamageIndication();
    const ICharacter* owner = info->owner.Get();
    bool show = false;
    // ForAll shows the marker for anything the player hits, while OnlyCharacters also needs this
    // handler to be an NPC. A hit without an owner shows none.
    if (owner && indication == EDamageIndication::ForAll) {
        show = owner->isPlayer();
    } else if (owner && indication == EDamageIndication::OnlyCharacters) {
        show = owner->isPlayer() && isNPC();
    }
    if (show) {
        if (IHudElements* hud = KitLinks::hud.Get())
            hud->ShowDamegeIndicator();
    }
    // The move empties info, so it comes after the last use of the record.
    SetLastDamage(std::move(info));
}

// The result is the share of damage let through, so a lower number means tougher armour.
float DamageHandler::getHardness() const {
    switch (armorType) {
        case EArmorType::None:
            return 1.f;
        case EArmorType::Lite:
            return 0.8f;
        case EArmorType::Medium:
            return 0.65f;
        case EArmorType::Heavy:
            return 0.5f;
        case EArmorType::Ultra:
            return 0.35f;
    }
    // Reached only when armorType holds a value outside the enum; the hit then counts in full.
    Engine::Log::Error("Invalid ArmorType in " + gameObject()->name);
    return 1.f;
}

// With Medium armour on an NPC at Hard, 40 raw damage gives 0.65 × 40 × 0.8 = 20.8, so 21.
int DamageHandler::CalcDamage(float damage) const {
    const float hardness = getHardness();
    const float scaled = hardness * damage * damageModifierByDifficulty();
    return Engine::Mathf::RoundToInt(scaled);
}

// The factor falls as difficulty rises, so the same shot hurts an enemy less.
float DamageHandler::CharacterDamageModifier(EDifficultyLevel level) {
    switch (level) {
        case EDifficultyLevel::Easy:
            return 1.3f;
        case EDifficultyLevel::Normal:
            return 1.f;
        case EDifficultyLevel::Hard:
            return 0.8f;
        case EDifficultyLevel::Delta:
            return 0.75f;
        case EDifficultyLevel::Extreme:
            return 0.5f;
    }
    return 1.f;
}

// Runs the other way from the table above: the player takes more damage as difficulty rises.
float DamageHandler::PlayerCharacterDamageModifier(EDifficultyLevel level) {
    switch (level) {
        case EDifficultyLevel::Easy:
            return 0.7f;
        case EDifficultyLevel::Normal:
            return 1.f;
        case EDifficultyLevel::Hard:
            return 1.2f;
        case EDifficultyLevel::Delta:
            return 1.35f;
        case EDifficultyLevel::Extreme:
            return 1.5f;
    }
    return 1.f;
}

void DamageHandler::Describe(Engine::TypeInfo<DamageHandler>& t) {
    t.Field("armorType", &DamageHandler::armorType).Field("surfaceIndex", &DamageHandler::surfaceIndex);
}

}  // namespace Gunline
