#pragma once

#include "engine/core/RuntimeModule.h"

namespace Engine {

class UISystem;

// Hands the UI's finished draw list to the renderer's overlay, which draws it over the cameras at
// the end of the frame. Add it, the UI system and the renderer at their PresentOrder: its Render
// step gives the UI the window's size before the layout, and its EndOfFrame step copies the list
// (OnGUI included) before the renderer draws it. Without a renderer running, it does nothing.
class UIOverlayBridge final : public RuntimeModule {
public:
    explicit UIOverlayBridge(UISystem& ui) : system(ui) {}

    void Render() override;
    void EndOfFrame() override;

private:
    UISystem& system;
};

}  // namespace Engine
