#pragma once

#include "engine/math/Vector.h"

namespace Engine {

enum class UIPointerPhase { Down, Move, Up, Cancel };

// One pointer change the event system consumes: the mouse (pointerId kMousePointer) or a finger.
struct UIPointerEvent {
    static constexpr int kMousePointer = -1;

    int pointerId = kMousePointer;  ///< The mouse, or a touch's id. [Limit: kMousePointer or >= 0]
    UIPointerPhase phase = UIPointerPhase::Down;
    Vector2 position{0.f, 0.f};  ///< Screen pixels, origin top left, y down.
};

// Keyboard and gamepad navigation: arrows and the d-pad move, Enter and gamepad A submit,
// Escape and gamepad B cancel.
enum class UINavigation { Up, Down, Left, Right, Submit, Cancel };

}  // namespace Engine
