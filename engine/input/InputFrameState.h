#pragma once

#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace Engine {

// Everything the layer answers for one frame; recordings store exactly this.
struct InputFrameState {
    KeySet held;                  ///< Key codes held this frame (a key tapped within the frame counts).
    KeySet down;                  ///< Went down since the last frame.
    KeySet up;                    ///< Went up since the last frame.
    std::vector<float> axes;      ///< Smoothed values, by axis index of the mapping.
    std::vector<float> axesRaw;   ///< Unsmoothed values.
    Vector2 mousePosition{0, 0};  ///< Pixels from the window's bottom-left corner.

    void Clear() {
        held.reset();
        down.reset();
        up.reset();
        for (float& a : axes)
            a = 0.f;
        for (float& a : axesRaw)
            a = 0.f;
    }
};

}  // namespace Engine
