/*
 * Passes each static query to the current NavMeshSystem and returns false when there is none. Both
 * clear the caller's result first, so a reused hit or path cannot keep an earlier answer.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace Engine {

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    const NavMeshSystem* system = NavMeshSystem::Current();
    return system && system->SamplePosition(sourcePosition, hit, maxDistance);
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    path.status = NavMeshPathStatus::Invalid;
    path.corners.clear();
    const NavMeshSystem* system = NavMeshSystem::Current();
    return system && system->CalculatePath(source, target, path);
}

}  // namespace Engine
