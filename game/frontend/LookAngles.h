#pragma once

namespace Quorvane {

// The look cameras' angle rule.
struct LookAngles {
    // The remainder of `angle` by 360 (keeping its sign), clamped to min..max.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace Quorvane
