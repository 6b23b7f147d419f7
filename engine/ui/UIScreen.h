#pragma once

namespace Engine {

// The size in pixels of the surface the UI lays out for: the window's drawable size, set by whoever
// owns the window before each frame (headless runs keep the default). Canvases scale from it.
class UIScreen {
public:
    static int width() { return w; }
    static int height() { return h; }
    // Sizes below 1 pixel are taken as 1 so layout never divides by zero.
    static void Set(int widthPixels, int heightPixels) {
        w = widthPixels < 1 ? 1 : widthPixels;
        h = heightPixels < 1 ? 1 : heightPixels;
    }

private:
    static inline int w = 1920;  ///< [Limit: >= 1]
    static inline int h = 1080;  ///< [Limit: >= 1]
};

}  // namespace Engine
