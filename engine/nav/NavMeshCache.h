#pragma once

#include <string>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"

namespace Engine {

enum class NavMeshCacheOutcome {
    Loaded,   ///< Read from a cache file whose sources matched.
    Built,    ///< Baked (no cache file for these sources yet, or no cache folder).
    Rebuilt,  ///< Baked because the cache file was damaged; the file was replaced.
    Failed,   ///< The bake failed; the log says why.
};

// Baked meshes kept next to the build's generated assets, one file per set of sources:
// `<folder>/<hash of the sources>.bin`. Changing any source changes the name, so it bakes again.
class NavMeshCache {
public:
    // The mesh for `input`, read from `folder` when a whole file for its sources is there, else baked
    // and written there. An empty `folder` bakes without caching. False only when the bake fails.
    static bool LoadOrBuild(const NavMeshBuildInput& input, const std::string& folder, NavMeshData& out,
                            NavMeshCacheOutcome* outcome = nullptr);
    // Where the mesh for sources with this hash is kept.
    static std::string FilePath(const std::string& folder, uint64_t sourceHash);
};

}  // namespace Engine
