#pragma once

#include <vector>

#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// The level's 512 x 512 m hilly terrain: height samples, four splat layers (grass, dirt, rock, sand) with
// their tileable textures and alpha map, the sky palette, and terrain/level.json tying them together.
class TerrainGenerator {
public:
    static constexpr int kResolution = 257;  ///< Height samples per side.
    static constexpr int kAlphaResolution = 256;
    static constexpr float kSize = 512.f;  ///< Metres per side.
    static constexpr float kMaxHeight = 48.f;

    /// Heights in metres, row-major [z * kResolution + x].
    static std::vector<float> Heights();
    static void Write(OutputTree& out);
};

}  // namespace Assetgen
