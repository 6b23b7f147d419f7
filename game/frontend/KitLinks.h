#pragma once

#include "engine/core/Ref.h"

namespace Gunline {

// The parts of the HUD the settings, the input step and the hit indicator call. HudElements
// implements it; a level without a HUD simply has none.
class IHudElements {
public:
    virtual ~IHudElements() = default;
    virtual void AwakeHUD() = 0;
    virtual void SetActive(bool value) = 0;
    virtual void ShowDamegeIndicator() = 0;
    // Crosshair.SetActive with the view None.
    virtual void HideCrosshair() = 0;
    // The crosshair's colour state back to normal, its five parts in the normal colour.
    virtual void ResetCrosshairColor() = 0;
};

// The weapons manager's operations the input step and the settings call.
class IWeaponsManager {
public:
    virtual ~IWeaponsManager() = default;
    virtual void WeaponFire() = 0;
    virtual void WeaponReset() = 0;
    // Changes weapon only when the manager is free, the slot differs, exists and is available.
    virtual void SelectWeaponByIndex(int index) = 0;
    virtual void ReloadWeapon() = 0;
    virtual void SwitchFiremode() = 0;
    virtual void SwitchAmmotype() = 0;
    virtual void SwitchToSubWeapon() = 0;
    virtual void DropCurrentWeapon() = 0;
    virtual void SelectPreviousWeapon() = 0;
    virtual void SelectNextWeapon() = 0;
    virtual void UpdateHud(bool value) = 0;
};

// The player's controller as the input step drives it.
class IFirstPersonController {
public:
    virtual ~IFirstPersonController() = default;
    virtual void Jump() = 0;
    virtual void Crouch() = 0;
    virtual bool isRunning() const = 0;
};

// The player camera's use operation.
class IItemUser {
public:
    virtual ~IItemUser() = default;
    virtual void UseItem() = 0;
};

// Where the kit finds the HUD, the weapons and two shared values owned by libraries built on top
// of it. The input manager fills `hud` and `weapons` when a level starts; the creature and weapon
// sway libraries point the two values at their statics when they register.
struct KitLinks {
    static inline Engine::Ref<IHudElements> hud;
    static inline Engine::Ref<IWeaponsManager> weapons;
    static inline const int* creatureDamage = nullptr;  ///< playdeadanim::damage; none reads 0.
    static inline const bool* zoomGame = nullptr;  ///< FirstPersonWeaponSway::zoom_game; none reads clear.
};

}  // namespace Gunline
