/*
 * Supplies a route's waypoints, filling the list from the child transforms only while it is empty,
 * so children added after that are not picked up.
 */
#include "game/creatures/PathContainer.h"

namespace Quorvane {

void PathContainer::Awake() {
    Waypoints();
}

const std::vector<Engine::Ref<Engine::Transform>>& PathContainer::Waypoints() {
    if (waypoints.empty()) {
        for (int i = 0; i < transform()->childCount(); ++i)
            waypoints.emplace_back(transform()->GetChild(i));
    }
    return waypoints;
}

void PathContainer::Describe(Engine::TypeInfo<PathContainer>& t) {
    t.Field("waypoints", &PathContainer::waypoints);
}

}  // namespace Quorvane
