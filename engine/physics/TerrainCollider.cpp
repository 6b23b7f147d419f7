#include "engine/physics/TerrainCollider.h"

#include "engine/geometry/GeometryFields.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// A scene gives the collider the same "terrainData" description as its terrain: both then share one height
// field.
void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) {
    t.Base<Collider>().Field("terrainData", &TerrainCollider::terrainData);
}

}  // namespace Engine
