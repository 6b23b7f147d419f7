/*
 * Translates between the names used for gamepad buttons and analog sources and their enum values.
 * Two tables hold the names in enum order, so a position in a table is the enum value itself; the
 * lookups search a table from the front, and AnalogSourceName indexes it directly.
 */
#include "engine/input/InputSource.h"

#include <array>

namespace Engine {

namespace {
// The order must match GamepadButton: "LeftTrigger" stands at position 15, the value of
// GamepadButton::LeftTrigger. The array size comes from the enum, so a surplus name does not
// compile, but a missing one does and leaves an empty name at the end.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {"A",
                                                                            "B",
                                                                            "X",
                                                                            "Y",
                                                                            "Back",
                                                                            "Guide",
                                                                            "Start",
                                                                            "LeftStick",
                                                                            "RightStick",
                                                                            "LeftShoulder",
                                                                            "RightShoulder",
                                                                            "DpadUp",
                                                                            "DpadDown",
                                                                            "DpadLeft",
                                                                            "DpadRight",
                                                                            "LeftTrigger",
                                                                            "RightTrigger"};
constexpr std::array<std::string_view, kAnalogSourceCount> kAnalogNames = {
    "mouse.X",        "mouse.Y",        "mouse.Wheel",         "gamepad.LeftX",        "gamepad.LeftY",
    "gamepad.RightX", "gamepad.RightY", "gamepad.LeftTrigger", "gamepad.RightTrigger", "touch.moveX",
    "touch.moveY",    "touch.lookX",    "touch.lookY"};
}  // namespace

// The match is exact and case-sensitive. Callers must test for Count before using the result as an
// index.
GamepadButton GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name)
            return static_cast<GamepadButton>(i);
    }
    return GamepadButton::Count;
}

AnalogSource AnalogSourceFromName(std::string_view name) {
    for (size_t i = 0; i < kAnalogNames.size(); ++i) {
        if (kAnalogNames[i] == name)
            return static_cast<AnalogSource>(i);
    }
    return AnalogSource::Count;
}

std::string_view AnalogSourceName(AnalogSource source) {
    // Count, the failure result of AnalogSourceFromName, is one past the table and gives "?" here.
    const auto i = static_cast<size_t>(source);
    return i < kAnalogNames.size() ? kAnalogNames[i] : std::string_view("?");
}

}  // namespace Engine
