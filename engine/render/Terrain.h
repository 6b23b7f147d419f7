#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/GeometryFields.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/TerrainData.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

// One splat layer: a named surface (grass, rock, sand) painted where the alpha map gives it weight.
struct TerrainLayer {
    std::string name;
    std::shared_ptr<Texture> texture;  ///< Tiled over the ground; the hit-surface lookup reports it.
    Vector4 tint{1, 1, 1, 1};          ///< Multiplies the texture (or is the colour without one).
    float tileSize = 8.f;              ///< Metres one repeat of the texture covers. [Limit: > 0]

    static void Describe(TypeInfo<TerrainLayer>& t);
};

// What the renderer draws for a terrain: square chunks of the height field (each culled on its own)
// and one material whose texture is the splat layers painted together.
struct TerrainGeometry {
    static constexpr int kLodCount = 5;  ///< Every sample, every 2nd, 4th, 8th, 16th.
    struct Chunk {
        std::shared_ptr<Mesh> lods[kLodCount];  ///< Finest first; coarser ones carry skirts hiding cracks.
        float errors[kLodCount] = {};  ///< Metres the level's surface strays from every sample at most.
        Bounds bounds;                 ///< Terrain-local.
    };
    std::vector<Chunk> chunks;
    std::shared_ptr<Material> material;
    uint64_t builtFrom = 0;  ///< TerrainData::version() the chunks were built from; 0 = never.
};

// A height-field ground at its object's position (translation only). Scene fields:
//   "terrainData": {"resolution": 129, "size": [x, maxHeight, z],
//                   "heightmap": "terrain/height.png" | "noise": {"seed": 1, "scale": 60, "octaves": 4,
//                   "persistence": 0.5},
//                   "alphamap": "terrain/splat.png"  (RGBA = weights of layers 0..3)
//                   | "splat": [{"minHeight": 0, "maxHeight": 1, "minSlope": 0, "maxSlope": 90}, ...],
//                   "alphamapResolution": 128}
//   "layers": [{"name": "Grass", "texture": <texture>, "tint": [r, g, b, a], "tileSize": 8}]  (up to 4)
class Terrain : public Behaviour {
public:
    static constexpr int kMaxLayers = 4;

    std::shared_ptr<TerrainData> terrainData;
    std::vector<TerrainLayer> layers;  ///< [Limit: size <= kMaxLayers]
    bool flatShading = true;           ///< Faceted ground, one normal per triangle.
    int basemapResolution = 1024;      ///< Pixels per side of the painted ground texture. [Limit: 16..4096]
    float lodPixelError = 1.5f;  ///< Each chunk draws its coarsest level whose height error, seen from the
                                 ///< camera, stays under this many pixels; 0 draws every chunk in full.
                                 ///< [Limit: >= 0]

    ~Terrain() override;

    // World height of the ground under a world position (edges clamp); the object's y without data.
    float SampleHeight(Vector3 worldPosition) const;
    Vector3 SampleNormal(Vector3 worldPosition) const;
    // Weight 0..1 of `layer` in the alpha-map cell under a world position.
    float GetLayerWeight(Vector3 worldPosition, int layer) const;
    Vector3 GetPosition() const;
    Bounds worldBounds() const;

    // Chunks and the painted material, rebuilt when the data changed.
    const TerrainGeometry& geometry();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<Terrain>& t);
    // Reads a "terrainData" field (installed as the terrain reader of GeometryFields).
    static bool ReadData(std::shared_ptr<TerrainData>& out, const Json& j, LoadContext& ctx);

private:
    void Rebuild();

    TerrainGeometry built;
    int renderSlot = -1;
};

}  // namespace Engine
