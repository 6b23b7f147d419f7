#pragma once

#include <memory>

#include "engine/geometry/TerrainData.h"
#include "engine/physics/Collider.h"

namespace Engine {

// The height field of a terrain. The object's position is the terrain-local origin corner;
// rotation and scale are ignored, as terrains are laid out along the world axes.
class TerrainCollider : public Collider {
public:
    TerrainCollider() : Collider(ColliderShape::Terrain) {}

    std::shared_ptr<TerrainData> terrainData;  ///< Re-read whenever its version changes.

    static void Describe(TypeInfo<TerrainCollider>& t);
};

}  // namespace Engine
