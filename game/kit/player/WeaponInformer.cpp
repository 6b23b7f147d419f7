/*
 * Writes weapon state into the HUD panel through static calls, so callers need no panel of their
 * own. Each update starts from the shared m_Instance and quietly does nothing while that is null
 * or the widget's reference yields null. Weapon code can therefore report its changes whether or
 * not a HUD is present.
 */
#include "game/kit/player/WeaponInformer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace Gunline {

void WeaponInformer::UpdateCurrentAmmoInfo(int value) {
    if (Engine::Text* text = m_Instance ? m_Instance->currentAmmoText.Get() : nullptr)
        text->text = std::to_string(value);
}

void WeaponInformer::UpdateAllAmmoInfo(int value) {
    if (Engine::Text* text = m_Instance ? m_Instance->allAmmoText.Get() : nullptr)
        text->text = std::to_string(value);
}

// A null sprite is assigned like any other, so the previous icon does not stay behind.
void WeaponInformer::UpdateAmmoIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* icon = m_Instance ? m_Instance->ammoIcon.Get() : nullptr)
        icon->sprite = sprite;
}

// The enum overload in the header casts its value and ends up here.
void WeaponInformer::UpdateShootingModeIcon(int mode) {
    Engine::Image* icon = m_Instance ? m_Instance->shootingModeIcon.Get() : nullptr;
    if (!icon)
        return;
    switch (mode) {
        case 1:
            icon->sprite = m_Instance->SMSingle;
            break;
        case 2:
            icon->sprite = m_Instance->SMDouble;
            break;
        case 3:
            icon->sprite = m_Instance->SMTriple;
            break;
        // Automatic (0) has no case of its own and shares this branch with every number outside 1
        // to 3, so a mode of 7 would also show the automatic icon.
        default:
            icon->sprite = m_Instance->SMAutomatic;
            break;
    }
}

// Switches the four widgets' own objects one by one; a missing widget is skipped and the others
// still change.
void WeaponInformer::SetActive(bool value) {
    if (!m_Instance)
        return;
    if (Engine::Image* i = m_Instance->ammoIcon.Get())
        i->gameObject()->SetActive(value);
    if (Engine::Text* t = m_Instance->allAmmoText.Get())
        t->gameObject()->SetActive(value);
    if (Engine::Text* t = m_Instance->currentAmmoText.Get())
        t->gameObject()->SetActive(value);
    if (Engine::Image* i = m_Instance->shootingModeIcon.Get())
        i->gameObject()->SetActive(value);
}

void WeaponInformer::Describe(Engine::TypeInfo<WeaponInformer>& t) {
    t.Field("allAmmoText", &WeaponInformer::allAmmoText)
        .Field("currentAmmoText", &WeaponInformer::currentAmmoText)
        .Field("ammoIcon", &WeaponInformer::ammoIcon)
        .Field("shootingModeIcon", &WeaponInformer::shootingModeIcon)
        .Field("SMAutomatic", &WeaponInformer::SMAutomatic)
        .Field("SMSingle", &WeaponInformer::SMSingle)
        .Field("SMDouble", &WeaponInformer::SMDouble)
        .Field("SMTriple", &WeaponInformer::SMTriple);
}

}  // namespace Gunline
