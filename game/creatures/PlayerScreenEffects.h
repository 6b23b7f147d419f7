#pragma once

namespace Quorvane {

// What a bite does to the player's view, reached through hooks the player's camera and HUD set when
// they exist (`HudElements.ShowPainScreen()` and `PlayerCamera.Shake(duration, intensity)`); unset
// hooks do nothing, so creatures work in levels without them.
struct PlayerScreenEffects {
    static inline void (*showPainScreen)() = nullptr;
    static inline void (*shake)(float duration, float intensity) = nullptr;

    static void ShowPainScreen() {
        if (showPainScreen)
            showPainScreen();
    }
    static void Shake(float duration, float intensity) {
        if (shake)
            shake(duration, intensity);
    }
};

}  // namespace Quorvane
