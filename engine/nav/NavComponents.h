#pragma once

namespace Engine {

class Registry;

// Registers NavMeshAgent, NavMeshSource and NavMeshSurface for scene files and Instantiate.
void RegisterNavComponents(Registry& registry);

}  // namespace Engine
