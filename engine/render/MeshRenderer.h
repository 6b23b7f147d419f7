#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

namespace Engine {

// Draws a mesh with one material per sub-mesh at its object's transform while enabled.
class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  ///< Shared: changing one changes every user.
    bool castShadows = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
};

// The same drawing for parts that animation moves; both exist because the game switches each kind.
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace Engine
