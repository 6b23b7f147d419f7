#pragma once

#include "engine/core/RuntimeModule.h"

namespace Engine {
class InputSystem;
}

namespace Quorvane {

// Offers the touch controls only in a scene with a player to steer (the level, the demos); the start
// scene and the menus keep their own buttons. Looked at once per scene load.
class TouchPlayScope final : public Engine::RuntimeModule {
public:
    explicit TouchPlayScope(Engine::InputSystem& input) : input(input) {}
    void OnSceneUnloading() override { sceneChanged = true; }
    void EndOfFrame() override;

private:
    Engine::InputSystem& input;
    bool sceneChanged = true;
};

}  // namespace Quorvane
