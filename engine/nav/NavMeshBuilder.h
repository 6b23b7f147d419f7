#pragma once

#include <string>

#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"

namespace Engine {

// Bakes the walkable surface of a level into a tiled navigation mesh (Recast, then Detour tiles).
// Tiles are baked one by one from the sources overlapping them, so a large terrain never sits in
// one voxel grid.
class NavMeshBuilder {
public:
    // Bakes `input` into `out`. False, with `error` naming what is wrong, when the input cannot be
    // baked (bad settings, nothing walkable, a grid too large to address); `out` is untouched then.
    // Tiles bake on `workers` threads (0: one per core, at most 4); the result is the same for any count.
    static bool Build(const NavMeshBuildInput& input, NavMeshData& out, std::string& error, int workers = 0);

    // The settings problem that stops a bake, or empty when they are usable.
    static std::string Validate(const NavMeshBuildSettings& settings);
};

}  // namespace Engine
