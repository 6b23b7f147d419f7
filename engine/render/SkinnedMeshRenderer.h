#pragma once

#include "engine/render/MeshRenderer.h"

namespace Engine {

// The same drawing for parts that animation moves; both exist because the game switches each kind.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Describe(TypeInfo<SkinnedMeshRenderer>& t);
};

}  // namespace Engine
