#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

enum class NavMeshSourceMode {
    Walkable = 0,  ///< Its collider's surface is walked on where its slope allows.
    Obstacle = 1,  ///< Its collider's footprint is kept clear of agents.
};

// Marks a static object whose collider the navigation bake reads. Objects without it are not baked,
// except terrains, which are always walkable.
class NavMeshSource final : public Component {
public:
    NavMeshSourceMode mode = NavMeshSourceMode::Obstacle;  ///< How the bake treats it.

    static void Describe(TypeInfo<NavMeshSource>& t);
};

}  // namespace Engine
