#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavMeshBuildInput.h"

namespace Engine {

// A baked navigation mesh: its tiles as Detour builds them, and the grid they sit on.
// Plain bytes, so it can be written to the bake cache and read back.
class NavMeshData {
public:
    // Bumped whenever the bake or the file layout changes, so old cache files rebuild.
    static constexpr uint32_t kFormatVersion = 1;

    struct Tile {
        int x = 0;                   ///< Column in the tile grid. [Limit: >= 0]
        int z = 0;                   ///< Row in the tile grid. [Limit: >= 0]
        std::vector<uint8_t> bytes;  ///< Detour tile data. [Limit: not empty]
    };

    Vector3 origin{0, 0, 0};        ///< World corner of tile (0, 0).
    float tileWorldSize = 0.f;      ///< Tile side, metres. [Limit: > 0]
    int maxTiles = 0;               ///< Tiles the grid can address. [Limit: >= 1]
    int maxPolysPerTile = 0;        ///< Polygons one tile can address. [Limit: >= 1]
    NavMeshBuildSettings settings;  ///< What it was baked with.
    uint64_t sourceHash = 0;        ///< NavMeshBuildInput::Hash() of its sources.
    std::vector<Tile> tiles;

    bool empty() const { return tiles.empty(); }

    // The cache file form: a header, the tiles, and a checksum over both.
    std::vector<uint8_t> Serialize() const;
    // False, with `error` saying what is wrong, when the bytes are not a whole, undamaged file;
    // this object is left untouched then.
    bool Deserialize(std::span<const uint8_t> bytes, std::string& error);
};

}  // namespace Engine
