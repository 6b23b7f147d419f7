#pragma once

namespace Gunline {

// What a bite does to the player's view: the HUD's pain screen and the camera's shake. A named test
// seam: the two calls go to `HudElements::ShowPainScreen` and `PlayerCamera::Shake` unless a test
// points them at a counter, so the creatures' tests need no HUD or camera.
struct PlayerScreenEffects {
    static void (*showPainScreen)();
    static void (*shake)(float duration, float intensity);

    static void ShowPainScreen() { showPainScreen(); }
    static void Shake(float duration, float intensity) { shake(duration, intensity); }
    // Back to the real HUD and camera.
    static void Reset();
};

}  // namespace Gunline
