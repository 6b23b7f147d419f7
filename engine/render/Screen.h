#pragma once

namespace Engine {

// The size of what the game draws into, in pixels: the window's drawable area, or the configured
// size when nothing is shown (headless runs; 1280 × 720 until a renderer says otherwise).
class Screen {
public:
    static int width() { return w; }
    static int height() { return h; }
    static bool fullScreen() { return full; }
    static float aspect() { return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.f; }

    // Set by the window and the renderer; sizes below 1 become 1.
    static void SetSize(int width, int height);
    static void SetFullScreen(bool value) { full = value; }

private:
    static inline int w = 1280;
    static inline int h = 720;
    static inline bool full = false;
};

}  // namespace Engine
