#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace Engine {

// What game code reads of the input layer, for the current frame. Without an input system every
// key reads up and every axis 0. Resolve an axis once with FindAxis where it is read every frame.
class Input {
public:
    static int FindAxis(std::string_view name);  ///< -1 when the mapping has no such axis.
    static float GetAxis(int axis);
    static float GetAxisRaw(int axis);
    // By name; an unknown name reads 0 and is reported once.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static bool GetKey(KeyCode key);      ///< Held this frame.
    static bool GetKeyDown(KeyCode key);  ///< Went down since the last frame.
    static bool GetKeyUp(KeyCode key);    ///< Went up since the last frame.
    static bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
    static bool anyKey();
    static bool anyKeyDown();
    static Vector2 mousePosition();  ///< Pixels from the window's bottom-left corner.

private:
    static KeyCode MouseKey(int button) {
        return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                          : KeyCode::None;
    }
    static int Resolve(std::string_view name);
};

}  // namespace Engine
