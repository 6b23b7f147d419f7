/*
 * Holds the Detour mesh, query and crowd, and moves registered agents over them. Load builds the
 * three and places the agents already listed; Request gives an agent a destination, or stores it
 * until the agent has a place in the crowd. Each frame AfterUpdate passes game-side changes to the
 * crowd, steps it once, then writes positions back and decides who has arrived. An agent's
 * listIndex is its slot in the agent list and its crowdIndex its slot in the crowd, -1 when it has
 * none. A transform that differs from lastPosition was moved from outside and is placed again.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"

namespace Engine {

namespace {

NavMeshSystem* g_current = nullptr;

constexpr float kArriveEpsilon = 0.05f;  // Closer than this counts as there, even at stopping distance 0.
constexpr float kStallProgress = 0.05f;  // Getting less than this much closer near the end is no progress...
constexpr float kStallSeconds = 0.5f;    // ...and this long without progress (a crowded goal) is arrival.
// A route needing more polygons than this is cut off, and CalculatePath then reports it as
// partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// The slot whose avoidance values Load tunes and PushParameters assigns to agents; both must use
// the same one.
constexpr int kAvoidanceType = 0;

// Search boxes for a destination, nearest first: a point off the mesh goes to the closest mesh point.
constexpr float kTargetExtents[][3] = {{2.f, 8.f, 2.f}, {16.f, 64.f, 16.f}, {128.f, 256.f, 128.f}};

// Relies on x, y and z lying next to each other in memory as floats.
const float* Ptr(const Vector3& v) {
    return &v.x;
}
Vector3 Vec3(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

}  // namespace

struct NavMeshSystem::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<dtPolyRef> pathPolys;  // Scratch of the path queries, sized at load.
    std::vector<float> straight;

    ~Impl() { Free(); }
    // The crowd and the query point into the mesh, so they go first. Detour's free functions
    // accept null and the pointers are cleared, so this may run again, as when a failed Load is
    // followed by destruction.
    void Free() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
    }
    bool Nearest(Vector3 p, const float* extents, dtPolyRef& ref, Vector3& nearest) const {
        ref = 0;
        float out[3];
        // Detour reports success even when the box holds no polygon, so the reference is tested as
        // well. Extents are half sizes, measured from the centre.
        if (!query || dtStatusFailed(query->findNearestPoly(Ptr(p), extents, &filter, &ref, out)) || !ref) {
            return false;
        }
        nearest = Vec3(out);
        return true;
    }
    bool SnapTarget(Vector3 p, dtPolyRef& ref, Vector3& nearest) const {
        // The wider boxes are tried only when the narrower ones find nothing: a mesh edge 10 to
        // the side is missed by the first box and found by the second.
        for (const auto& extents : kTargetExtents) {
            if (Nearest(p, extents, ref, nearest))
                return true;
        }
        return false;
    }
};

NavMeshSystem::NavMeshSystem(const NavMeshSystemSettings& s) : settings(s), impl(std::make_unique<Impl>()) {
    // Limits are applied before anything is sized from them: 0 agents becomes 1. Detour accepts at
    // most 65535 query nodes.
    settings.maxAgents = std::clamp(settings.maxAgents, 1, 65535);
    settings.maxAgentRadius = std::max(settings.maxAgentRadius, 0.01f);
    settings.queryNodes = std::clamp(settings.queryNodes, 64, 65535);
    agents.reserve(static_cast<size_t>(settings.maxAgents));
    g_current = this;
}

NavMeshSystem::~NavMeshSystem() {
    // The system does not own its agents. With both indices at -1 they count as unregistered and
    // can be added elsewhere.
    for (NavMeshAgent* a : agents) {
        a->crowdIndex = -1;
        a->listIndex = -1;
    }
    // A newer system may have taken over since, and destroying this one must not clear that.
    if (g_current == this)
        g_current = nullptr;
}

NavMeshSystem* NavMeshSystem::Current() {
    return g_current;
}

bool NavMeshSystem::hasMesh() const {
    // Load creates the crowd last, so its presence means the mesh and the query exist too.
    return impl->crowd != nullptr;
}

bool NavMeshSystem::Load(const NavMeshData& data) {
    // Done before any check, so a failed Load leaves no mesh at all and not the previous one.
    Unload();
    // Frees whatever was built so far, so each failing step can simply return through it.
    const auto fail = [&](const std::string& why) {
        Log::Error("Navigation mesh does not load: " + why);
        impl->Free();
        return false;
    };
    if (data.empty())
        return fail("it has no tiles");

    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh)
        return fail("out of memory");
    dtNavMeshParams params{};
    dtVcopy(params.orig, Ptr(data.origin));
    params.tileWidth = data.tileWorldSize;
    params.tileHeight = data.tileWorldSize;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolysPerTile;
    if (dtStatusFailed(impl->mesh->init(&params)))
        return fail("its tile grid is out of range");
    for (const NavMeshData::Tile& tile : data.tiles) {
        const int size = static_cast<int>(tile.bytes.size());
        // DT_TILE_FREE_DATA hands the copy to the mesh, which releases it with Detour's allocator,
        // so it has to come from dtAlloc. When addTile fails the copy still belongs to this
        // function.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.bytes.size(), DT_ALLOC_PERM));
        if (!copy)
            return fail("out of memory");
        std::memcpy(copy, tile.bytes.data(), tile.bytes.size());
        if (dtStatusFailed(impl->mesh->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            return fail("tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + ") is damaged");
        }
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, settings.queryNodes))) {
        return fail("out of memory for queries");
    }
    impl->crowd = dtAllocCrowd();
    if (!impl->crowd || !impl->crowd->init(settings.maxAgents, settings.maxAgentRadius, impl->mesh)) {
        return fail("out of memory for " + std::to_string(settings.maxAgents) + " agents");
    }
    // Starts from the crowd's existing values, so only the three sampling fields change.
    dtObstacleAvoidanceParams avoid = *impl->crowd->getObstacleAvoidanceParams(kAvoidanceType);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    impl->crowd->setObstacleAvoidanceParams(kAvoidanceType, &avoid);
    impl->pathPolys.resize(kMaxPathPolys);
    impl->straight.resize(kMaxCorners * 3);

    // Covers agents added before there was a mesh and those dropped by Unload. The warning flag is
    // reset because a new mesh may or may not reach them.
    for (NavMeshAgent* a : agents) {
        a->placeWarned = false;
        Place(*a, a->transform()->position());
    }
    return true;
}

void NavMeshSystem::Unload() {
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0)
            continue;
        // No removeAgent call is needed, since the whole crowd is freed below. The target stays
        // stored, and the pending flag makes Place request it again on the next mesh.
        a->crowdIndex = -1;
        // A path in progress resumes on the next mesh.
        if (a->moving)
            a->requestPending = true;
        a->moving = false;
        a->currentVelocity = Vector3(0.f);
    }
    impl->Free();
}

bool NavMeshSystem::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    // The negated comparison refuses NaN along with negative distances.
    if (!impl->query || !(maxDistance >= 0.f))
        return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!impl->Nearest(sourcePosition, extents, ref, nearest))
        return false;
    const float distance = glm::distance(sourcePosition, nearest);
    // The search box is a cube, whose corners reach beyond the distance asked for. With a maximum
    // of 1, a point off by 0.9 in both x and z is about 1.27 away and is refused.
    if (distance > maxDistance)
        return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

// Though const, this writes to scratch buffers shared by all path queries, so two calls must not
// overlap.
bool NavMeshSystem::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const {
    path.status = NavMeshPathStatus::Invalid;
    path.corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!impl->query || !impl->SnapTarget(source, startRef, start) ||
        !impl->SnapTarget(target, endRef, end)) {
        return false;
    }
    int count = 0;
    const dtStatus status = impl->query->findPath(startRef, endRef, Ptr(start), Ptr(end), &impl->filter,
                                                  impl->pathPolys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return false;
    // When the goal cannot be reached, Detour returns a route to the closest polygon it found, so
    // the last polygon is not the goal's.
    const bool partial = impl->pathPolys[static_cast<size_t>(count - 1)] != endRef;
    // The end is pulled onto the last polygon reached, so the corners stop inside the route found.
    if (partial) {
        float clamped[3];
        if (dtStatusFailed(impl->query->closestPointOnPoly(impl->pathPolys[static_cast<size_t>(count - 1)],
                                                           Ptr(end), clamped, nullptr))) {
            return false;
        }
        end = Vec3(clamped);
    }
    int corners = 0;
    if (dtStatusFailed(impl->query->findStraightPath(Ptr(start), Ptr(end), impl->pathPolys.data(), count,
                                                     impl->straight.data(), nullptr, nullptr, &corners,
                                                     kMaxCorners))) {
        return false;
    }
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.corners.push_back(Vec3(&impl->straight[static_cast<size_t>(i * 3)]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    // A partial path returns false although its corners are filled in; the status tells it apart
    // from an invalid one.
    return !partial;
}

void NavMeshSystem::Add(NavMeshAgent& agent) {
    // Adding an agent twice changes nothing.
    if (agent.listIndex >= 0)
        return;
    agent.listIndex = static_cast<int>(agents.size());
    agents.push_back(&agent);
    agent.placeWarned = false;
    agent.stopApplied = false;
    if (impl->crowd)
        Place(agent, agent.transform()->position());
    else
        agent.lastPosition = agent.transform()->position();
}

void NavMeshSystem::Remove(NavMeshAgent& agent) {
    if (agent.listIndex < 0)
        return;
    TakeOut(agent);
    const size_t slot = static_cast<size_t>(agent.listIndex);
    // The last agent fills the gap, so removal is quick but order is not kept: taking slot 1 of 4
    // moves the agent from slot 3 there. When the agent is itself the last, it is written onto
    // itself, so its listIndex may be cleared only afterwards.
    agents[slot] = agents.back();
    agents[slot]->listIndex = static_cast<int>(slot);
    agents.pop_back();
    agent.listIndex = -1;
    agent.moving = false;
    agent.requestPending = false;
    agent.remaining = 0.f;
    agent.currentVelocity = Vector3(0.f);
}

void NavMeshSystem::TakeOut(NavMeshAgent& agent) {
    if (agent.crowdIndex >= 0 && impl->crowd)
        impl->crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
}

void NavMeshSystem::PushParameters(NavMeshAgent& agent) {
    if (agent.crowdIndex < 0)
        return;
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.f);
    p.maxSpeed = std::max(agent.speed, 0.f);
    // Both ranges grow with the agent: a radius of 0.5 gives 6 and 15.
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance keeps a radius from the mesh edge, so near the end it would never reach a point by a wall.
    if (!agent.finalApproach)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = kAvoidanceType;
    p.queryFilterType = 0;
    impl->crowd->updateAgentParameters(agent.crowdIndex, &p);
    // The raw values are remembered, not the clamped ones. Otherwise a negative speed would look
    // changed to AfterUpdate and be pushed again each frame.
    agent.pushedSpeed = agent.speed;
    agent.pushedAcceleration = agent.acceleration;
    agent.pushedRadius = agent.radius;
    agent.pushedHeight = agent.height;
}

// Puts the agent on the nearest mesh point and moves its transform there. It gives up any old
// crowd slot first, so an agent does not hold two.
bool NavMeshSystem::Place(NavMeshAgent& agent, Vector3 position) {
    TakeOut(agent);
    // Recorded before anything can fail, so AfterUpdate does not retry until the agent has moved
    // again.
    agent.lastPosition = position;
    if (!impl->crowd)
        return false;
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!impl->Nearest(position, Ptr(settings.placementExtents), ref, nearest)) {
        if (!agent.placeWarned) {
            Log::Warning("NavMeshAgent '" + agent.gameObject()->name + "' is not near the navigation mesh");
            agent.placeWarned = true;
        }
        return false;
    }
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    const int index = impl->crowd->addAgent(Ptr(nearest), &p);
    if (index < 0) {
        if (!agent.placeWarned) {
            Log::Warning("Navigation crowd is full (" + std::to_string(settings.maxAgents) + " agents); '" +
                         agent.gameObject()->name + "' stands still");
            agent.placeWarned = true;
        }
        return false;
    }
    // The index must be set first, because PushParameters does nothing without one.
    agent.crowdIndex = index;
    PushParameters(agent);
    Transform* t = agent.transform();
    t->SetPosition(nearest + Vector3(0.f, agent.baseOffset, 0.f));
    // Read back from the transform instead of reusing the computed value, because AfterUpdate
    // compares the two exactly.
    agent.lastPosition = t->position();
    agent.currentVelocity = Vector3(0.f);
    agent.stallTime = 0.f;
    agent.finalApproach = false;
    agent.stopApplied = agent.isStopped;
    // Both flags are cleared first, since Request would take an agent already moving to the same
    // target as under way and send nothing to the new crowd slot.
    if (agent.moving || agent.requestPending) {
        agent.moving = false;
        agent.requestPending = false;
        Request(agent, agent.target);
    }
    return true;
}

bool NavMeshSystem::Request(NavMeshAgent& agent, Vector3 target) {
    // True here means the request was kept, not that the target can be reached. The target is
    // snapped to the mesh once the agent is placed.
    if (!impl->crowd || agent.crowdIndex < 0) {
        agent.target = target;
        agent.requestPending = true;
        return true;
    }
    dtPolyRef ref = 0;
    Vector3 snapped;
    if (!impl->SnapTarget(target, ref, snapped))
        return false;
    const Vector3 here = Vec3(impl->crowd->getAgent(agent.crowdIndex)->npos);
    const float reach = std::max(agent.stoppingDistance, kArriveEpsilon);
    // The stored target is already snapped, so asking for the same point each frame does not
    // restart the path or the stall timer.
    const bool sameTarget = glm::distance(snapped, agent.target) < 1e-4f;
    if (sameTarget && agent.moving)
        return true;
    agent.target = snapped;
    agent.stallTime = 0.f;
    SetFinalApproach(agent, false);
    if (glm::distance(here, snapped) <= reach) {
        Arrive(agent);
        return true;
    }
    agent.moving = true;
    // A straight-line figure until AfterUpdate can measure along the path.
    agent.remaining = glm::distance(here, snapped);
    // A stopped agent keeps the request and starts on it when released.
    if (!agent.isStopped)
        impl->crowd->requestMoveTarget(agent.crowdIndex, ref, Ptr(snapped));
    return true;
}

// Leaves `moving` alone, so an agent that is merely stopped still has its goal to resume.
void NavMeshSystem::Halt(NavMeshAgent& agent) {
    if (agent.crowdIndex < 0)
        return;
    impl->crowd->resetMoveTarget(agent.crowdIndex);
    // The crowd keeps steering on stale velocities of an agent without a target; clear them.
    dtCrowdAgent* ag = impl->crowd->getEditableAgent(agent.crowdIndex);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    ag->desiredSpeed = 0.f;
    agent.currentVelocity = Vector3(0.f);
}

// Avoidance is part of the crowd parameters, so a change has to be pushed, but only when the state
// really flips.
void NavMeshSystem::SetFinalApproach(NavMeshAgent& agent, bool on) {
    if (agent.finalApproach == on)
        return;
    agent.finalApproach = on;
    PushParameters(agent);
}

void NavMeshSystem::Arrive(NavMeshAgent& agent) {
    Halt(agent);
    agent.moving = false;
    agent.stallTime = 0.f;
    if (agent.crowdIndex >= 0) {
        // May exceed the stopping distance when a stalled agent is counted as arrived.
        agent.remaining = glm::distance(Vec3(impl->crowd->getAgent(agent.crowdIndex)->npos), agent.target);
    }
}

void NavMeshSystem::AfterUpdate(float dt) {
    if (!impl->crowd || !(dt > 0.f))
        return;
    dtCrowd& crowd = *impl->crowd;

    for (NavMeshAgent* a : agents) {
        const Vector3 now = a->transform()->position();
        if (a->crowdIndex < 0) {
            // Off the mesh: try again once something moved it.
            if (now != a->lastPosition)
                Place(*a, now);
            continue;
        }
        if (now != a->lastPosition)
            Place(*a, now);  // Moved by game code: a teleport.
        // Place may have just failed and left the agent without a crowd slot, which the calls
        // below need.
        if (a->crowdIndex < 0)
            continue;
        if (a->speed != a->pushedSpeed || a->acceleration != a->pushedAcceleration ||
            a->radius != a->pushedRadius || a->height != a->pushedHeight) {
            PushParameters(*a);
        }
        if (a->isStopped != a->stopApplied) {
            a->stopApplied = a->isStopped;
            if (a->isStopped) {
                Halt(*a);
            } else if (a->moving) {
                // Cleared so that Request does not dismiss the unchanged target as already under
                // way.
                a->moving = false;
                Request(*a, a->target);
            }
        }
    }

    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0)
            continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(a->crowdIndex);
        const bool walking = a->moving && !a->isStopped;
        if (!walking)
            dtVset(ag->vel, 0.f, 0.f, 0.f);  // Pushed by neighbours, never drifting.
        const Vector3 pos = Vec3(ag->npos);
        Transform* t = a->transform();

        if (walking) {
            // The crowd has no usable target any more, so the move ends here and the agent does
            // not wait for a path.
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                Arrive(*a);
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                float rest = 0.f;
                Vector3 from = pos;
                // Adds up the way through the next corners. The crowd knows only a few at a time,
                // so when the last is not the end, the rest is taken as a straight line and may be
                // too short.
                for (int i = 0; i < ag->ncorners; ++i) {
                    const Vector3 corner = Vec3(&ag->cornerVerts[i * 3]);
                    rest += glm::distance(from, corner);
                    from = corner;
                }
                const bool endInSight =
                    ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                if (!endInSight)
                    rest += glm::distance(from, a->target);
                a->remaining = rest;
                const float reach = std::max(a->stoppingDistance, kArriveEpsilon);
                // With stopping distance 0 and radius 0.5, the final approach starts 1.05 before
                // the end.
                const bool nearEnd = endInSight && rest <= reach + 2.f * a->radius;
                SetFinalApproach(*a, nearEnd);
                // stallFrom is the distance at the last real progress. From 0.80, reaching 0.77 is
                // too little and the timer runs on; reaching 0.74 restarts it. Near the end it
                // restarts at dt and not 0, because 0 means the watch has not begun.
                if (!nearEnd || a->stallTime == 0.f || a->stallFrom - rest >= kStallProgress) {
                    a->stallFrom = rest;
                    a->stallTime = nearEnd ? dt : 0.f;
                } else {
                    a->stallTime += dt;
                }
                if ((endInSight && rest <= reach) || a->stallTime >= kStallSeconds)
                    Arrive(*a);
            } else {
                // The path is still being worked out, so only the direct distance is known.
                a->remaining = glm::distance(pos, a->target);
            }
        }
        a->currentVelocity = (a->moving && !a->isStopped) ? Vec3(ag->vel) : Vector3(0.f);

        t->SetPosition(pos + Vector3(0.f, a->baseOffset, 0.f));
        // Height is dropped so slopes do not tilt the agent. Below about 0.001 per second there is
        // no dependable direction to face, so the rotation is kept.
        const Vector3 flat(a->currentVelocity.x, 0.f, a->currentVelocity.z);
        if (a->updateRotation && glm::dot(flat, flat) > 1e-6f) {
            t->SetRotation(
                Quat::RotateTowards(t->rotation(), Quat::LookRotation(flat), a->angularSpeed * dt));
        }
        // Recorded after the writes above, so the next frame does not mistake the crowd's own
        // movement for a teleport.
        a->lastPosition = t->position();
    }
}

}  // namespace Engine
