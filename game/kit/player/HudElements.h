#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/player/HealthBar.h"
#include "game/kit/player/WeaponInformer.h"

namespace Gunline {

// The in-level HUD: health bar, pain overlay, hit marker, crosshair and weapon panel; the whole
// group leans against the head bob. Every caller reaches it through static operations.
class HudElements : public Engine::Behaviour, public virtual IHudElements {
public:
    HealthBar healthBar;
    Crosshair crosshair;
    WeaponInformer weaponInformer;
    Engine::Ref<Engine::Transform> rotationElements;  ///< The group that leans with the head bob.
    Engine::Vector3 nativePosition{0, 0, 0};
    Engine::Vector3 nativeRotation{0, 0, 0};

    static bool isActive() { return m_isActive; }
    static inline Engine::Ref<HudElements> m_Instance;
    static inline Engine::Ref<Engine::GameObject> cameraObj;  ///< The camera that draws the HUD.

    void AwakeHUD() override;
    // The IHudElements call; the static form is SetHudActive for callers without an instance.
    void SetActive(bool value) override { SetHudActive(value); }
    static void SetHudActive(bool value);
    static void ShowPainScreen();
    void ShowDamegeIndicator() override;
    static void PlayerDie();
    void HideCrosshair() override { Crosshair::SetActive(ECrosshairView::None); }
    void ResetCrosshairColor() override { Crosshair::SetColor(ECrosshairColor::Normal); }

    void Update() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeInfo<HudElements>& t);

private:
    static inline bool m_isActive = false;
    Engine::Sequence ClearPainScreen();
    Engine::Sequence ClearDamageIndicator();
};

}  // namespace Gunline
