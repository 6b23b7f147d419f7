#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"
#include "engine/core/Transform.h"

namespace Quorvane {

// A route laid out in a scene: its waypoints in travel order, each a transform whose tag says what
// reaching it means ("end" and "STOP" lose the level). Left empty in the scene, it takes its own
// children in order, so a route is written as a parent with one child per waypoint.
class PathContainer : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Transform>> waypoints;

    void Awake() override;
    // The waypoints, filled from the children first if none were set.
    const std::vector<Engine::Ref<Engine::Transform>>& Waypoints();

    static void Describe(Engine::TypeInfo<PathContainer>& t);
};

}  // namespace Quorvane
