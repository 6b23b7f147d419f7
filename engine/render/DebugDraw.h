#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

// World-space lines drawn over the scene by every camera, for seeing rays, paths and bounds.
class DebugDraw {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Vector4 color;
        double until;  ///< Game time after which the line is dropped.
    };

    static constexpr size_t kMaxLines = 16384;  ///< Lines beyond this in one frame are ignored.

    // Shown for `duration` seconds of game time; 0 shows it on the next drawn frame only.
    static void DrawLine(Vector3 from, Vector3 to, Vector4 color = Vector4(1, 1, 1, 1), float duration = 0.f);
    static void DrawRay(Vector3 origin, Vector3 direction, Vector4 color = Vector4(1, 1, 1, 1),
                        float duration = 0.f) {
        DrawLine(origin, origin + direction, color, duration);
    }
    static const std::vector<Line>& Lines();
    // Drops lines whose time has passed; the renderer calls this after each frame.
    static void EndFrame(double now);
    static void Clear();
};

}  // namespace Engine
