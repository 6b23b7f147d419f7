#include "engine/physics/TerrainCollider.h"

namespace Engine {

// The terrain data is handed over by the terrain that owns it; scenes set only the flags.
void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) {
    t.Base<Collider>();
}

}  // namespace Engine
