#pragma once

namespace Gunline {

// The weapon sway's shared statics (`FirstPersonWeaponSway` inherits them): the sway and the weapons
// manager write them; the input step (the scope view) and the player's controller (speed and no
// running while aiming) read them, so they sit in the lowest of those libraries.
struct SwayState {
    static inline bool isPlaying = false;         ///< The weapon's own clip is playing.
    static inline bool isChanging = false;        ///< A weapon is being put away or drawn.
    static inline bool ironsightZooming = false;  ///< Moving into or out of the sights.
    static inline bool ironsightZoomed = false;   ///< Looking down the sights.
    static inline bool zoom_game = false;         ///< The scope view is on.
    static inline float moveSpeed = 1.f;          ///< The player's speed factor for the weapon in hand.

    // Back to a resting sway (between tests and levels).
    static void Reset() {
        isPlaying = isChanging = ironsightZooming = ironsightZoomed = zoom_game = false;
        moveSpeed = 1.f;
    }
};

}  // namespace Gunline
