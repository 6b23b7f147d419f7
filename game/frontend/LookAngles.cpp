/*
 * Limits look angles: 370 within -60..60 gives 10, but 350 gives 60.
 */
#include "game/frontend/LookAngles.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {

float LookAngles::ClampAngle(float angle, float min, float max) {
    return std::clamp(std::fmod(angle, 360.f), min, max);
}

}  // namespace Quorvane
