#pragma once

namespace Gunline {

// The first-person motion of a weapon model as the weapons call it; FirstPersonWeaponSway
// implements it (inherited `public virtual`) and is found on the weapon or below it.
class IWeaponSway {
public:
    virtual ~IWeaponSway() = default;
    virtual void PlayFireAnimation() = 0;
    virtual void PlayReloadAnimation() = 0;
    // Length of the reload clip in seconds; below 0 when the model has none.
    virtual float ReloadClipLength() const = 0;
    virtual void DropoutAnimation() = 0;
    virtual void DropinAnimation() = 0;
    virtual void IronsightUnzoom() = 0;
    virtual void FullReset() = 0;
    // The crosshair view the HUD shows while this weapon is in hand.
    virtual int crosshairView() const = 0;
};

}  // namespace Gunline
