/*
 * Shows hit points as a bar width and a number, tints the pain overlay and sets an arrow towards
 * the source of a hit. Setup must run first: it publishes m_Instance, without which the static
 * calls do nothing, and records the full width that UpdateBar scales. PlacePointer turns the last
 * stored damage position into a place on the circle.
 */
#include "game/kit/player/HealthBar.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/player/PlayerCharacter.h"

namespace Gunline {

// Run it while the panel still has its full width: a second run after UpdateBar has narrowed the
// bar would take the narrow width as full.
void HealthBar::Setup() {
    m_Instance = this;
    if (Engine::RectTransform* panel = healthPanel.Get()) {
        sizeDelta = panel->sizeDelta;
        starterX = panel->sizeDelta.x;
    }
    SetPainColor(Engine::Color(0, 0, 0, 0), true);
}

void HealthBar::UpdateBar(int currentHealth, int maxHealth) {
    HealthBar* bar = m_Instance;
    if (!bar)
        return;
    if (Engine::RectTransform* panel = bar->healthPanel.Get()) {
        // With 50 of 200 hit points and a full width of 300 the bar becomes 50 * 300 / 200 = 75
        // wide. The result is not clamped, and maxHealth must not be zero.
        bar->sizeDelta.x = static_cast<float>(currentHealth) * bar->starterX / static_cast<float>(maxHealth);
        bar->sizeDelta.y = panel->sizeDelta.y;
        panel->sizeDelta = bar->sizeDelta;
    }
    if (Engine::Text* text = bar->healthText.Get())
        text->text = std::to_string(currentHealth);
}

void HealthBar::SetDamageTargetPosition(Engine::Vector3 position) {
    if (m_Instance)
        m_Instance->damageTargetPosition = position;
}

void HealthBar::SetActive(bool value) {
    if (!m_Instance)
        return;
    if (Engine::RectTransform* panel = m_Instance->healthPanel.Get())
        panel->gameObject()->SetActive(value);
    if (Engine::Text* text = m_Instance->healthText.Get())
        text->gameObject()->SetActive(value);
}

// With withPointer false the arrow keeps the colour it has; it is not hidden.
void HealthBar::SetPainColor(Engine::Color c, bool withPointer) {
    if (Engine::Image* screen = painScreen.Get())
        screen->color = c;
    if (Engine::Image* pointer = painPointer.Get(); pointer && withPointer)
        pointer->color = c;
}

void HealthBar::PlacePointer() {
    Engine::Image* pointer = painPointer.Get();
    ICharacter* player = PlayerCharacter::Instance();
    Engine::Transform* body = player ? player->m_Transform() : nullptr;
    if (!pointer || !body)
        return;
    Engine::RectTransform* rt = pointer->gameObject()->GetComponent<Engine::RectTransform>();
    if (!rt)
        return;
    const Engine::Vector3 p = body->position();
    const float dx = p.x - damageTargetPosition.x;
    const float dz = p.z - damageTargetPosition.z;
    // The bearing is taken in the ground plane, and subtracting the body's yaw makes it relative
    // to where the player faces. With yaw 0 and the source 10 units along +z, dx = 0 and dz = -10
    // give 180 degrees, a = -90, and the arrow lands at (0, 175), the top of the circle.
    const float a = (std::atan2(dx, dz) * Engine::Mathf::Rad2Deg - 270.f - body->eulerAngles().y) *
                    Engine::Mathf::Deg2Rad;
    rt->anchoredPosition = Engine::Vector2(pointerDistance * std::cos(a), -pointerDistance * std::sin(a));
    // The arrow turns with its place on the circle: 0 degrees at the top, -90 at the right edge.
    const float angle =
        std::atan2(rt->anchoredPosition.y, rt->anchoredPosition.x) * Engine::Mathf::Rad2Deg - 90.f;
    rt->transform()->SetLocalRotation(Engine::Quat::Euler(0.f, 0.f, angle));
}

void HealthBar::Describe(Engine::TypeInfo<HealthBar>& t) {
    t.Field("damageTargetPosition", &HealthBar::damageTargetPosition)
        .Field("healthPanel", &HealthBar::healthPanel)
        .Field("healthText", &HealthBar::healthText)
        .Field("painScreen", &HealthBar::painScreen)
        .Field("painPointer", &HealthBar::painPointer)
        .Field("pointerDistance", &HealthBar::pointerDistance)
        .Field("painClearDelay", &HealthBar::painClearDelay)
        .Field("painColor", &HealthBar::painColor);
}

}  // namespace Gunline
