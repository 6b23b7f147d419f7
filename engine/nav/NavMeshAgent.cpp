/*
 * Links the agent component to the current NavMeshSystem, which does the placing, path requests
 * and halting. Enabling adds the agent to the system and disabling removes it. In between, calls
 * are forwarded only when listIndex or crowdIndex shows that the system holds the agent.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset);
}

void NavMeshAgent::OnEnable() {
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system) {
        Log::Warning("NavMeshAgent '" + gameObject()->name + "' has no navigation system to move it");
        return;
    }
    system->Add(*this);
}

void NavMeshAgent::OnDisable() {
    // An agent enabled without a system was not added, so the index is checked before removal.
    if (NavMeshSystem* system = NavMeshSystem::Current(); system && listIndex >= 0)
        system->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 point) {
    NavMeshSystem* system = NavMeshSystem::Current();
    // The point is stored unchecked, so true here means only that the request was kept.
    if (!system || listIndex < 0) {
        target = point;
        requestPending = true;
        return true;
    }
    return system->Request(*this, point);
}

void NavMeshAgent::ResetPath() {
    if (NavMeshSystem* system = NavMeshSystem::Current(); system && crowdIndex >= 0)
        system->Halt(*this);
    // Cleared even without a system, so a destination still waiting for placement is dropped too.
    moving = false;
    requestPending = false;
    remaining = 0.f;
    currentVelocity = Vector3(0.f);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system || listIndex < 0)
        return false;
    return system->Place(*this, position);
}

}  // namespace Engine
