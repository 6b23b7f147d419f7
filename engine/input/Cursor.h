#pragma once

namespace Engine {

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor as the game wants it; a windowed run applies it at every frame's input step.
class Cursor {
public:
    static inline CursorLockMode lockState =
        CursorLockMode::None;  ///< Locked: hidden, held in place, motion still read.
    static inline bool visible = true;
};

}  // namespace Engine
