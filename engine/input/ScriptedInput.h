#pragma once

#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace Engine {

class InputSystem;

// Input set by a program (the autoplay bot, tests): what it sets counts for the next frame only,
// so a key stays held for as long as the script keeps holding it every frame.
class ScriptedInput {
public:
    void HoldKey(KeyCode key);
    // Down and up within the next frame.
    void TapKey(KeyCode key);
    // Adds `value` to the axis in the next frame; index as InputSystem::AxisIndex gives it.
    void SetAxis(int axis, float value);
    // False when no axis has that name.
    bool SetAxis(std::string_view name, float value);

private:
    friend class InputSystem;
    void Resize(int axisCount) { axes.assign(static_cast<size_t>(axisCount), 0.f); }

    InputSystem* system = nullptr;
    KeySet held;
    KeySet taps;
    std::vector<float> axes;
};

}  // namespace Engine
