#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

namespace Engine {

class NavMeshAgent;

// Capacities of the crowd and the queries, fixed when the system is made, and where bakes are kept.
struct NavMeshSystemSettings {
    int maxAgents = 1000;  ///< Agents the crowd holds at once. [Limit: 1..65535]
    float maxAgentRadius =
        2.f;  ///< Largest agent radius expected, metres; sizes the crowd's grid. [Limit: > 0]
    Vector3 placementExtents{
        16.f, 40.f, 16.f};    ///< Half size of the box searched for a mesh point when an agent is placed,
                              ///< metres: wide enough for a creature dropped onto a cliff or a boulder.
    int queryNodes = 4096;    ///< Search nodes of the path queries. [Limit: 64..65535]
    std::string cacheFolder;  ///< Folder of baked meshes (the user's cache folder); empty bakes every time.
};

// The navigation step of the frame (step 6, game time): owns the loaded mesh and the crowd, moves every
// enabled NavMeshAgent and writes its pose into its object. Add it to the runtime with AddModule.
// One system is current at a time; agents and NavMesh queries talk to it.
class NavMeshSystem final : public RuntimeModule {
public:
    explicit NavMeshSystem(const NavMeshSystemSettings& settings = {});
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    static NavMeshSystem* Current();
    const NavMeshSystemSettings& config() const { return settings; }

    // Replaces the mesh and stands every enabled agent on it again. False, with the reason in the log,
    // when the data does not load; the system is then without a mesh.
    bool Load(const NavMeshData& data);
    void Unload();
    bool hasMesh() const;
    // Enabled agents, on a mesh or waiting for one.
    int agentCount() const { return static_cast<int>(agents.size()); }

    bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const;

    void AfterUpdate(float dt) override;

private:
    friend class NavMeshAgent;
    struct Impl;

    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, Vector3 position);
    void TakeOut(NavMeshAgent& agent);
    bool Request(NavMeshAgent& agent, Vector3 target);
    void Halt(NavMeshAgent& agent);
    void PushParameters(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent);
    void SetFinalApproach(NavMeshAgent& agent, bool on);

    NavMeshSystemSettings settings;
    std::unique_ptr<Impl> impl;
    std::vector<NavMeshAgent*> agents;
};

}  // namespace Engine
