/*
 * Collects held keys, taps and axis amounts in members that InputSystem reaches as a friend.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/InputSystem.h"

namespace Engine {

void ScriptedInput::HoldKey(KeyCode key) {
    // Count lies one past the last bit, where set() would throw.
    if (key != KeyCode::None && key != KeyCode::Count)
        held.set(static_cast<size_t>(key));
}

void ScriptedInput::TapKey(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count)
        taps.set(static_cast<size_t>(key));
}

// Calls add up: 0.5 then 0.25 gives 0.75. An index outside the axes is ignored.
void ScriptedInput::SetAxis(int axis, float value) {
    if (axis >= 0 && axis < static_cast<int>(axes.size()))
        axes[static_cast<size_t>(axis)] += value;
}

bool ScriptedInput::SetAxis(std::string_view name, float value) {
    const int axis = system ? system->AxisIndex(name) : -1;
    SetAxis(axis, value);
    return axis >= 0;
}

}  // namespace Engine
