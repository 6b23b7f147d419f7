#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Vector.h"

namespace Assetgen {

// What makes one of the game's landscapes its own: where its ground files go, the shape of its height
// field, how its four splat layers are painted, their tones, and its sky. The layers keep the names
// grass, dirt, rock and sand everywhere, since the shot's surface table reads them.
struct LandscapeStyle {
    std::string name;    ///< "valley", "canyon", "swamp".
    std::string folder;  ///< Under the generated root: "terrain" or "terrain/<name>".
    uint64_t textureSeed = 900u;
    /// Height in metres at a point of the 512 x 512 m ground, before clamping to 0..48.
    std::function<float(float x, float z)> height;
    float rockSlope0 = 0.42f, rockSlope1 = 0.65f;  ///< Slope (rise per metre) where rock takes over.
    float rockHeight0 = 33.f, rockHeight1 = 38.f;  ///< Height where rock takes over.
    float sandHigh = 3.2f, sandLow = 1.6f;         ///< Sand fades in below sandHigh, full at sandLow.
    float dirtLow = 0.25f, dirtHigh = 0.5f;        ///< Patch noise where dirt fades in.
    std::array<std::array<Engine::Vector3, 2>, 4> tones{};  ///< Dark and light tone per layer.
    Engine::Vector4 zenith, horizon, fog, sun, ambient;
    Engine::Vector3 sunDirection;
};

}  // namespace Assetgen
