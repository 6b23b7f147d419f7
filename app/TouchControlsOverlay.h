#pragma once

#include <memory>

#include "engine/object/Ref.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
class Font;
class TouchControls;
class Texture;
struct TouchShape;
}  // namespace Engine

namespace Quorvane {

class MainMenu;

// Draws the on-screen touch controls over the frame, semi-transparent, brighter while pressed, each
// button with its label in `font` (an unloaded font leaves them bare).
class TouchControlsOverlay final : public Engine::IOverlayPass {
public:
    TouchControlsOverlay(Engine::TouchControls& controls, Engine::Font& font);
    void DrawOverlay(Engine::OverlayBatch& batch) override;

private:
    void DrawLabel(Engine::OverlayBatch& batch, const Engine::TouchShape& button, float alpha);

    Engine::TouchControls& controls;
    Engine::Font& font;
    Engine::TextLayout layout;
    std::shared_ptr<Engine::Texture> disc;
    std::shared_ptr<Engine::Texture> ring;
    std::shared_ptr<Engine::Texture> panel;
    Engine::Ref<MainMenu> menu;  ///< The running menu, looked for once a scene.
    bool menuFound = false;
    int sceneLooked = -2;
};

}  // namespace Quorvane
