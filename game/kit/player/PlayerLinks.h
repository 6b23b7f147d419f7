#pragma once

namespace Gunline {

// The weapon sway's statics the controller reads, owned by the weapons library built on top of the
// player; it points these at them when it registers. Unset reads as not zoomed and full speed.
struct PlayerLinks {
    static inline const float* moveSpeed = nullptr;  ///< FirstPersonWeaponSway::moveSpeed.
    static inline const bool* ironsightZoomed = nullptr;
    static inline const bool* ironsightZooming = nullptr;

    static float MoveSpeed() { return moveSpeed ? *moveSpeed : 1.f; }
    static bool IronsightZoomed() { return ironsightZoomed && *ironsightZoomed; }
    static bool IronsightZooming() { return ironsightZooming && *ironsightZooming; }
};

}  // namespace Gunline
