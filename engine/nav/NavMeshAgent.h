#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Moves its object over the navigation mesh as one member of the crowd: steers along a path to its
// destination, keeps apart from other agents and stops on arrival. When enabled it stands on the mesh
// point nearest its object; disabling takes it out of the crowd. It moves after Update, on game time.
class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;            ///< Top speed, m/s. [Limit: >= 0]
    float angularSpeed = 120.f;    ///< Turn rate towards the velocity, degrees/s. [Limit: >= 0]
    float acceleration = 8.f;      ///< Speed change per second, m/s². [Limit: >= 0]
    float stoppingDistance = 0.f;  ///< Arrives this far from the destination, metres. [Limit: >= 0]
    bool isStopped = false;        ///< Halts at once while set; clearing it resumes the path.
    bool updateRotation = true;    ///< Turns the object towards its velocity.
    float radius = 0.5f;           ///< Room it keeps from other agents, metres. [Limit: > 0]
    float height = 2.f;            ///< Its height, metres. [Limit: > 0]
    float baseOffset = 0.f;        ///< Height of the object's origin above the mesh, metres.

    static void Describe(TypeInfo<NavMeshAgent>& t);

    // Heads for the reachable mesh point nearest `target`. False when no mesh lies near it; asked before
    // the agent stands on a mesh, the request waits until it does.
    bool SetDestination(Vector3 target);
    // The point it is heading for (on the mesh once placed).
    Vector3 destination() const { return target; }
    // Forgets the path; the agent stands where it is.
    void ResetPath();
    // Stands the agent on the mesh point nearest `position` at once, keeping its destination.
    bool Warp(Vector3 position);

    Vector3 velocity() const { return currentVelocity; }
    // Along the path to the destination; 0 once arrived or without a path.
    float remainingDistance() const { return remaining; }
    bool hasPath() const { return moving; }
    bool isOnNavMesh() const { return crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    // Kept by the navigation system.
    int crowdIndex = -1;  // Slot in the crowd; -1 while not on a mesh.
    int listIndex = -1;   // Slot in the system's agent list; -1 while disabled.
    Vector3 target{0, 0, 0};
    Vector3 currentVelocity{0, 0, 0};
    Vector3 lastPosition{0, 0, 0};  // Where the system last put the object; a difference is a teleport.
    float remaining = 0.f;
    float stallTime = 0.f;        // Game seconds near the end of the path without getting closer.
    float stallFrom = 0.f;        // Remaining distance when that count started.
    bool finalApproach = false;   // Near the end: steering straight at it, without avoidance.
    bool moving = false;          // Has a destination it has not reached.
    bool requestPending = false;  // A destination to hand to the crowd once placed.
    bool stopApplied = false;     // isStopped as the crowd last saw it.
    bool placeWarned = false;
    float pushedSpeed = -1.f, pushedAcceleration = -1.f, pushedRadius = -1.f, pushedHeight = -1.f;
};

}  // namespace Engine
