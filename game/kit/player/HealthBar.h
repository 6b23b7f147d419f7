#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Gunline {

// The HUD's health bar with its number, and the pain overlay with its pointer to the last hit.
struct HealthBar {
    Engine::Vector3 damageTargetPosition{0, 0, 0};   ///< Last damage source; (0, 0, 0) means no direction.
    Engine::Ref<Engine::RectTransform> healthPanel;  ///< Its width shows the health.
    Engine::Ref<Engine::Text> healthText;
    Engine::Ref<Engine::Image> painScreen;   ///< Full-screen overlay.
    Engine::Ref<Engine::Image> painPointer;  ///< Arrow on a circle around the centre, towards the source.
    float pointerDistance = 175.f;           ///< Radius of that circle, canvas units. [Limit: >= 0]
    float painClearDelay = 1.2f;             ///< Seconds at full colour before fading. [Limit: >= 0]
    Engine::Color painColor{1.f, 1.f, 1.f, 1.f};
    Engine::Vector2 sizeDelta{0, 0};  ///< Working size of the bar.
    float starterX = 0.f;             ///< Full width of the bar, read on set-up.

    static inline HealthBar* m_Instance = nullptr;

    void Setup();
    static void UpdateBar(int currentHealth, int maxHealth);
    static void SetDamageTargetPosition(Engine::Vector3 position);
    static void SetActive(bool value);
    // Overlay and pointer take `c`; the pointer only while a direction is known.
    void SetPainColor(Engine::Color c, bool withPointer);
    void PlacePointer();

    static void Describe(Engine::TypeInfo<HealthBar>& t);
};

}  // namespace Gunline
