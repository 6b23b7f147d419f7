/*
 * Reduces everything a navigation mesh bake depends on to one 64-bit number. Hash feeds the format
 * version, the settings, then terrains, walkable meshes, obstacle meshes and boxes into a Hasher,
 * whose running value depends on the order of the bytes. Reordering, adding or dropping an Add
 * call therefore changes the result for unchanged input, and cache files named by it would no
 * longer be found.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <cstring>

#include "engine/nav/NavMeshData.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {

// FNV-1a over the raw bytes: stable across runs, so a cache file keeps its name.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            // Unsigned overflow wraps modulo 2^64, which the algorithm relies on.
            value *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the object's memory as it lies, so T must have no padding bytes or pointers;
        // structs get overloads that add their members one by one.
        Bytes(&v, sizeof(T));
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.w);
        Add(q.x);
        Add(q.y);
        Add(q.z);
    }
    void Add(const NavMeshTriangles& t) {
        // The count marks where the vertices end and the indices begin.
        Add(static_cast<uint64_t>(t.vertices.size()));
        for (const Vector3& v : t.vertices)
            Add(v);
        Add(static_cast<uint64_t>(t.indices.size()));
        if (!t.indices.empty())
            Bytes(t.indices.data(), t.indices.size() * sizeof(uint32_t));
    }
    uint64_t value = 0xcbf29ce484222325ull;
};

}  // namespace

void NavMeshBuildSettings::Describe(TypeInfo<NavMeshBuildSettings>& t) {
    t.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
        .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
        .Field("cellSize", &NavMeshBuildSettings::cellSize)
        .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
        .Field("tileSize", &NavMeshBuildSettings::tileSize)
        .Field("minRegionArea", &NavMeshBuildSettings::minRegionArea)
        .Field("detailSampleDistance", &NavMeshBuildSettings::detailSampleDistance)
        .Field("detailMaxError", &NavMeshBuildSettings::detailMaxError)
        .Field("waterLevel", &NavMeshBuildSettings::waterLevel);
}

uint64_t NavMeshBuildInput::Hash() const {
    Hasher h;
    h.Add(NavMeshData::kFormatVersion);
    const NavMeshBuildSettings& s = settings;
    h.Add(s.agentRadius);
    h.Add(s.agentHeight);
    h.Add(s.agentClimb);
    h.Add(s.agentSlope);
    h.Add(s.cellSize);
    h.Add(s.cellHeight);
    h.Add(s.tileSize);
    h.Add(s.minRegionArea);
    h.Add(s.detailSampleDistance);
    h.Add(s.detailMaxError);
    if (s.waterLevel > NavMeshBuildSettings::kNoWater)  // Dry bakes keep the names their caches had.
        h.Add(s.waterLevel);

    h.Add(static_cast<uint64_t>(terrains.size()));
    for (const NavMeshTerrainSource& t : terrains) {
        h.Add(t.origin);
        if (!t.data) {
            // Stands in for the resolution, so a terrain without data still counts and differs
            // from one that has it.
            h.Add(int32_t{-1});
            continue;
        }
        h.Add(static_cast<int32_t>(t.data->heightmapResolution()));
        h.Add(t.data->size());
        const std::vector<float>& heights = t.data->heights();
        if (!heights.empty())
            h.Bytes(heights.data(), heights.size() * sizeof(float));
    }
    // Each list starts with its size, so moving a mesh between lists changes the hash: one
    // walkable mesh M and no obstacle meshes gives 1, M, 0, while the reverse gives 0, 1, M.
    h.Add(static_cast<uint64_t>(walkable.size()));
    for (const NavMeshTriangles& t : walkable)
        h.Add(t);
    h.Add(static_cast<uint64_t>(obstacleMeshes.size()));
    for (const NavMeshTriangles& t : obstacleMeshes)
        h.Add(t);
    h.Add(static_cast<uint64_t>(obstacleBoxes.size()));
    for (const NavMeshBox& b : obstacleBoxes) {
        h.Add(b.center);
        h.Add(b.halfExtents);
        h.Add(b.rotation);
    }
    return h.value;
}

}  // namespace Engine
