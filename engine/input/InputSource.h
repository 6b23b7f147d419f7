#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Buttons of a game controller, in the order SDL numbers them, then the two triggers read as buttons.
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Analog controls, in the order SDL numbers them. Sticks read -1..1 (y down), triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Everything analog that can drive an axis of the layer.
enum class AnalogSource : uint8_t {
    MouseX,        ///< Pixels moved right since the last frame.
    MouseY,        ///< Pixels moved down since the last frame.
    MouseWheel,    ///< Wheel steps away from the user since the last frame.
    GamepadLeftX,  ///< Dead-zoned stick, -1..1, summed over pads.
    GamepadLeftY,  ///< Down is positive, as the pad reports it.
    GamepadRightX,
    GamepadRightY,
    GamepadLeftTrigger,   ///< 0..1.
    GamepadRightTrigger,  ///< 0..1.
    TouchMoveX,           ///< On-screen move stick, -1..1, right positive.
    TouchMoveY,           ///< Up positive.
    TouchLookX,           ///< Millimetres dragged right on the look pad since the last frame.
    TouchLookY,           ///< Millimetres dragged down.
    Count
};
inline constexpr int kAnalogSourceCount = static_cast<int>(AnalogSource::Count);

// A button-like control that can press key codes: a keyboard key or mouse button (as its key code),
// a gamepad button, or an on-screen button (by its index in the mapping's touch layout).
struct DigitalSource {
    enum class Device : uint8_t { Key, Gamepad, Touch };
    Device device = Device::Key;
    uint8_t index = 0;
    bool operator==(const DigitalSource&) const = default;
};

// "LeftShoulder" ...; Count when the name is unknown.
GamepadButton GamepadButtonFromName(std::string_view name);
// "mouse.X", "gamepad.LeftX", "touch.lookY" ...; Count when the name is unknown.
AnalogSource AnalogSourceFromName(std::string_view name);
std::string_view AnalogSourceName(AnalogSource source);

}  // namespace Engine
