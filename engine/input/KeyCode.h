#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

namespace Engine {

// A key of the input layer: keyboard keys, mouse buttons and gamepad buttons by number.
// Keyboard keys are named after where they sit on a US layout, whatever the user's layout.
enum class KeyCode : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    Backslash,
    BackQuote,
    Mouse0,
    Mouse1,
    Mouse2,
    JoystickButton0,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
    JoystickButton10,
    JoystickButton11,
    JoystickButton12,
    JoystickButton13,
    JoystickButton14,
    JoystickButton15,
    JoystickButton16,
    JoystickButton17,
    JoystickButton18,
    JoystickButton19,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
using KeySet = std::bitset<kKeyCodeCount>;

// "Space", "Alpha1", "Mouse0" ...; KeyCode::None for a name that is not a key.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

inline KeyCode JoystickButton(int index) {
    return index >= 0 && index < 20 ? static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index)
                                    : KeyCode::None;
}

}  // namespace Engine
