/*
 * Adds the player's feedback and defeat to the shared character health. TakeDamage decides on pain
 * effects and then passes the scaled damage to DecrementHealth, which refreshes the health bar if
 * the base class accepts the change. OnDie shuts down view, HUD, controller and weapon visuals,
 * flags the level as failed and stops game time. The static instance is set in Awake and searched
 * for when empty.
 */
#include "game/kit/player/PlayerCharacter.h"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/reflect/Registry.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/HealthBar.h"
#include "game/kit/player/HudElements.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/shared/LevelFlags.h"

namespace Gunline {

namespace {
// The weapon sway and the body animation live in libraries above the player, so they are found by
// their registered names; this runs once, at death.
bool IsRegisteredAs(const Engine::Behaviour* b, std::string_view name) {
    // Dereferencing gives the object's dynamic type, so the match is exact: a subclass registered
    // under another name does not count, and an unregistered type yields false.
    const Engine::TypeDescriptor* d = Engine::Registry::Global().Find(std::type_index(typeid(*b)));
    return d && d->name == name;
}
}  // namespace

ICharacter* PlayerCharacter::Instance() {
    if (!instance)
        instance = Engine::FindObjectOfType<PlayerCharacter>();
    return instance.Get();
}

void PlayerCharacter::Awake() {
    Character::Awake();
    instance = this;
}

void PlayerCharacter::Start() {
    HealthBar::UpdateBar(currentHealth, maxHealth);
    Character::Start();
}

void PlayerCharacter::OnEnable() {
    Character::OnEnable();
    HudElements::SetHudActive(GameSettings::ShowHud());
}

void PlayerCharacter::OnDisable() {
    HudElements::SetHudActive(false);
}

void PlayerCharacter::TakeDamage(std::shared_ptr<DamageInfo> info) {
    if (!info)
        return;
    if (info->source)
        HealthBar::SetDamageTargetPosition(info->source->position());
    // Read before the damage is applied, so a hit that first takes the player below percentToPain
    // does not count as low health itself.
    const int percentBefore = HealthInPercent();
    const int damage = CalcDamage(info->damage);
    // Small hits pass without pain unless health was already low; impact and melee hits hurt at
    // any size.
    if (damage >= damageToPain || percentBefore <= percentToPain || info->type == EDamageType::Impact ||
        info->type == EDamageType::Melee) {
        // Damage 20 gives a base of 2 and a random strength from 2 to 3.3, which ShakeOneShot
        // multiplies by 50.
        const float base = static_cast<float>(damage) / 10.f;
        PlayerCamera::ShakeOneShot(Engine::Random::Range(base, base * 1.65f));
        HudElements::ShowPainScreen();
    }
    DecrementHealth(damage);
}

float PlayerCharacter::damageModifierByDifficulty() const {
    return PlayerCharacterDamageModifier(GameSettings::DifficultyLevel());
}

bool PlayerCharacter::IncrementHealth(int amount) {
    if (!Health::IncrementHealth(amount))
        return false;
    HealthBar::UpdateBar(currentHealth, maxHealth);
    return true;
}

bool PlayerCharacter::DecrementHealth(int damage) {
    // A refused change returns false and leaves the bar untouched.
    if (!Health::DecrementHealth(damage))
        return false;
    HealthBar::UpdateBar(currentHealth, maxHealth);
    return true;
}

void PlayerCharacter::OnDie() {
    Character::OnDie();
    SetEnabled(false);
    PlayerCamera::PlayerDie();
    HudElements::PlayerDie();
    FirstPersonController::PlayerDie();
    Quorvane::LevelFlags::level_failed = true;

    std::vector<Engine::Behaviour*> behaviours;
    gameObject()->GetComponentsInChildren<Engine::Behaviour>(behaviours, true);
    for (Engine::Behaviour* b : behaviours) {
        // Every matching sway is disabled, whereas the body search below stops at its first match
        // and switches off that whole object.
        if (IsRegisteredAs(b, "FirstPersonWeaponSway"))
            b->SetEnabled(false);
    }
    for (Engine::Behaviour* b : behaviours) {
        if (IsRegisteredAs(b, "BodyAnimation")) {
            b->gameObject()->SetActive(false);
            break;
        }
    }
    // Shakes count their duration in deltaTime, so one still running at death makes no progress
    // while the scale is 0.
    Engine::Time::timeScale = 0.f;
}

void PlayerCharacter::Describe(Engine::TypeInfo<PlayerCharacter>& t) {
    // The name must stay equal to the "OnRespawn" string that Respawner sends to a returning
    // object.
    t.Base<Character>().Message("OnRespawn", &PlayerCharacter::OnRespawn);
}

}  // namespace Gunline
