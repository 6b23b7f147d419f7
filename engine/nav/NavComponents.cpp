/*
 * Makes the three navigation components known to the given registry, each under a string equal to
 * its class name.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/Registry.h"

namespace Engine {

void RegisterNavComponents(Registry& registry) {
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavMeshSource>("NavMeshSource");
    registry.Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace Engine
