#pragma once

#include <memory>

#include "engine/object/Ref.h"
#include "engine/render/OverlayBatch.h"

namespace Engine {
class TouchControls;
class Texture;
}  // namespace Engine

namespace Quorvane {

class MainMenu;

// Draws the on-screen touch controls over the frame, semi-transparent, brighter while pressed.
class TouchControlsOverlay final : public Engine::IOverlayPass {
public:
    explicit TouchControlsOverlay(Engine::TouchControls& controls);
    void DrawOverlay(Engine::OverlayBatch& batch) override;

private:
    Engine::TouchControls& controls;
    std::shared_ptr<Engine::Texture> disc;
    std::shared_ptr<Engine::Texture> ring;
    std::shared_ptr<Engine::Texture> panel;
    Engine::Ref<MainMenu> menu;  ///< The running menu, looked for once a scene.
    bool menuFound = false;
    int sceneLooked = -2;
};

}  // namespace Quorvane
