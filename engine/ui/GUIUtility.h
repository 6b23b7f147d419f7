#pragma once

#include "engine/math/Vector.h"

namespace Engine {

// Helpers on GUI::matrix for OnGUI drawing.
class GUIUtility {
public:
    // Turns everything drawn afterwards in this pass by `angle` degrees about `pivot` (screen
    // pixels); a positive angle turns clockwise on the screen.
    static void RotateAroundPivot(float angle, Vector2 pivot);
    // Scales everything drawn afterwards in this pass about `pivot`.
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
};

}  // namespace Engine
