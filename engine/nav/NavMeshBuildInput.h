#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/TerrainData.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// How the walkable surface is measured and cut into tiles. The agent values shape the mesh itself:
// the mesh keeps `agentRadius` away from walls and obstacles.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   ///< Clearance kept from walls and obstacles, metres. [Limit: >= 0]
    float agentHeight = 2.f;    ///< Headroom an agent needs, metres. [Limit: > 0]
    float agentClimb = 0.4f;    ///< Highest step an agent walks up, metres. [Limit: >= 0]
    float agentSlope = 45.f;    ///< Steepest walkable slope, degrees. [Limit: 0 <= value < 90]
    float cellSize = 0.5f;      ///< Horizontal voxel size, metres. [Limit: > 0]
    float cellHeight = 0.2f;    ///< Vertical voxel size, metres. [Limit: > 0]
    int tileSize = 64;          ///< Tile side in cells. [Limit: 16..1024]
    float minRegionArea = 4.f;  ///< Islands smaller than this many square metres are dropped. [Limit: >= 0]
    float detailSampleDistance =
        3.f;                      ///< Spacing of height samples on polygons, metres; 0 = none. [Limit: >= 0]
    float detailMaxError = 0.2f;  ///< Largest height error of the detail mesh, metres. [Limit: >= 0]
    static constexpr float kNoWater = -1e9f;
    float waterLevel = kNoWater;  ///< Terrain wholly below this world height is under water and not walked.

    static void Describe(TypeInfo<NavMeshBuildSettings>& t);
};

// A height-field terrain placed in the world with its corner sample at `origin`.
struct NavMeshTerrainSource {
    std::shared_ptr<const TerrainData> data;  ///< Heights to walk on. [Limit: not null, resolution >= 2]
    Vector3 origin{0, 0, 0};                  ///< World position of terrain-local (0, 0, 0).
};

// World-space triangles: a walkable surface (bridge, ramp, rock top) or an obstacle's shape.
struct NavMeshTriangles {
    std::vector<Vector3> vertices;  ///< World positions.
    std::vector<uint32_t> indices;  ///< Three per triangle, either winding. [Limit: < vertices.size()]
};

// An oriented box that blocks walking inside its footprint (a crate, a wall, a tree trunk).
struct NavMeshBox {
    Vector3 center{0, 0, 0};       ///< World centre.
    Vector3 halfExtents{0, 0, 0};  ///< Half size along the box's own axes. [Limit: >= 0]
    Quaternion rotation{1, 0, 0, 0};
};

// Everything one bake reads. Obstacles block the convex outline of their footprint between their
// lowest and highest point; walkable triangles are walkable where their slope allows.
struct NavMeshBuildInput {
    NavMeshBuildSettings settings;
    std::vector<NavMeshTerrainSource> terrains;
    std::vector<NavMeshTriangles> walkable;
    std::vector<NavMeshTriangles> obstacleMeshes;
    std::vector<NavMeshBox> obstacleBoxes;

    // Changes whenever anything the bake reads changes; names the bake's cache file.
    uint64_t Hash() const;
};

}  // namespace Engine
