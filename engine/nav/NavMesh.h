#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

// The nearest mesh point to a query position.
struct NavMeshHit {
    Vector3 position{0, 0, 0};  ///< The point on the mesh.
    float distance = 0.f;       ///< From the query position, metres.
    bool hit = false;           ///< False when no mesh lies within the query's reach.
};

enum class NavMeshPathStatus {
    Complete,  ///< Reaches the target.
    Partial,   ///< Ends at the reachable point nearest the target.
    Invalid,   ///< No mesh near one of the ends.
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;  ///< From the start to the end, both on the mesh.
};

// Questions game code asks the loaded navigation mesh. Answers are false / Invalid while no mesh is
// loaded; nothing here changes the mesh or any agent.
class NavMesh {
public:
    // The mesh point nearest `sourcePosition` within `maxDistance` metres.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance);
    // A walkable path between the mesh points nearest `source` and `target`; false unless Complete.
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
};

}  // namespace Engine
