/*
 * Translates between key codes and their names through one table indexed by the code's number.
 * Both directions treat "None" as the fallback, so neither reports an error for bad input.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace Engine {

namespace {
// Entries must stand in the order of the KeyCode enum, since the position is the code: "A" at
// index 1 is KeyCode::A.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Semicolon",
    "Quote",
    "Comma",
    "Period",
    "Slash",
    "Backslash",
    "BackQuote",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "JoystickButton0",
    "JoystickButton1",
    "JoystickButton2",
    "JoystickButton3",
    "JoystickButton4",
    "JoystickButton5",
    "JoystickButton6",
    "JoystickButton7",
    "JoystickButton8",
    "JoystickButton9",
    "JoystickButton10",
    "JoystickButton11",
    "JoystickButton12",
    "JoystickButton13",
    "JoystickButton14",
    "JoystickButton15",
    "JoystickButton16",
    "JoystickButton17",
    "JoystickButton18",
    "JoystickButton19",
};
// A forgotten name shifts the later ones and leaves the last entry empty, which fails here. Two
// swapped names would still compile.
static_assert(kNames.back() == "JoystickButton19", "every key code has a name");
}  // namespace

// The match is exact and case-sensitive. The scan starts at 1 because "None" gives KeyCode::None
// anyway.
KeyCode KeyCodeFromName(std::string_view name) {
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name)
            return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
    // KeyCode::Count and larger values read as "None". The returned view points at a literal, so
    // it stays valid.
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : kNames[0];
}

}  // namespace Engine
