#pragma once

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// The level's walkable surface: on the level's first frame it bakes the scene's terrain and marked
// colliders (or reads the bake from the cache when they have not changed) and hands the mesh to the
// navigation system. Agents enabled before then stand on the mesh as soon as it is there.
class NavMeshSurface final : public Behaviour {
public:
    NavMeshBuildSettings settings;  ///< Agent size and voxel sizes of the bake.

    static void Describe(TypeInfo<NavMeshSurface>& t);

    // Gathers, bakes or loads, and loads the mesh into the navigation system; false when any step
    // fails (the log says which).
    bool Bake();
    // How the last Bake got its mesh.
    NavMeshCacheOutcome lastOutcome() const { return outcome; }

    void Start() override;
    void OnDestroy() override;

private:
    NavMeshCacheOutcome outcome = NavMeshCacheOutcome::Failed;
    bool loaded = false;
};

}  // namespace Engine
