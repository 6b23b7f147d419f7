#pragma once

namespace Engine {

// Where the modules that put a frame on the screen sit among the runtime's modules (the `order` of
// Runtime::AddModule); every other module of the app goes above `kRenderer`.
struct PresentOrder {
    /// First: sizes the UI to the window before the layout, and copies the finished draw list into
    /// the overlay at the end of the frame before the renderer draws it.
    static constexpr int kUiBridge = -20;
    /// Lays out the canvases once the bridge has sized the screen.
    static constexpr int kUi = -10;
    /// Pumps the window's events before any input module reads them, and draws the overlay last.
    static constexpr int kRenderer = 0;
};

}  // namespace Engine
