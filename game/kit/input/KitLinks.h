#pragma once

#include "engine/object/Ref.h"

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

// What a pickup and the camera's use action ask of the weapon rack and the ammunition reserve,
// both built above the player. The weapons manager implements it.
class IWeaponRack {
public:
    virtual ~IWeaponRack() = default;
    // Makes the slot available; false when the player already has it.
    virtual bool PickupWeapon(int index, bool isFArms, int ammoAmount) = 0;
    virtual bool WeaponIsAvailable(int index) const = 0;
    virtual bool WeaponTypeIsStandart(int index) const = 0;
    // As many standard weapons as the rack holds.
    virtual bool crowded() const = 0;
    // Into the reserve: on return `amount` holds what did not fit; true when anything was taken.
    virtual bool AddAmmo(int ammoIndex, int& amount) = 0;
    virtual bool AmmoIsFull(int ammoIndex) const = 0;
    // Out of the sights of the weapon in hand.
    virtual void IronsightUnzoom() = 0;
};

// The player's controller as the input step drives it.
class IFirstPersonController {
public:
    virtual ~IFirstPersonController() = default;
    virtual void Jump() = 0;
    virtual void Crouch() = 0;
    virtual bool isRunning() const = 0;
};

// Whether a character still lives, as the pause step asks the player; every damage handler of
// the kit answers it.
class IAlive {
public:
    virtual ~IAlive() = default;
    virtual bool isAlive() const = 0;
};

// The player camera's use operation.
class IItemUser {
public:
    virtual ~IItemUser() = default;
    virtual void UseItem() = 0;
};

// Where the kit's input step and the player find the HUD and the weapons, both built above them.
// The input manager fills the slots when a level starts (the weapons manager also names itself
// when it wakes); an empty slot calls nothing, so the lower parts run alone in their tests.
struct KitLinks {
    static inline Engine::Ref<IHudElements> hud;
    static inline Engine::Ref<IWeaponsManager> weapons;
    static inline Engine::Ref<IWeaponRack> rack;  ///< Named by the weapons manager when it wakes.
};

}  // namespace Gunline
