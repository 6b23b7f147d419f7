/*
 * Keeps an enabled renderer in RenderWorld's list through renderSlot, gives it a private material
 * on demand and computes its world-space box.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().renderers, this, renderSlot);
}
void MeshRenderer::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().renderers, renderSlot,
                        [](MeshRenderer* r) -> int& { return r->renderSlot; });
}
void MeshRenderer::OnDestroy() {
    OnDisable();
}

Material* MeshRenderer::GetInstanceMaterial() {
    if (materials.empty())
        return nullptr;
    if (!ownsFirstMaterial) {
        // Copies the Material but shares its texture, since mainTexture is a shared pointer. Other
        // renderers keep the original. The first entry must not be null when this runs.
        materials.front() = std::make_shared<Material>(*materials.front());
        materials.front()->name += " (Instance)";
        ownsFirstMaterial = true;
    }
    return materials.front().get();
}

Bounds MeshRenderer::worldBounds() const {
    // Without a mesh the box is a point at the object's position.
    if (!mesh)
        return Bounds{transform()->position(), Vector3(0)};
    const Bounds& local = mesh->bounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 centre = Vector3(m * Vector4(local.center, 1.f));
    // Extents of a rotated box: each world axis gathers |matrix row| · local extents.
    Vector3 extents(0);
    for (int row = 0; row < 3; ++row) {
        // m[column][row] is glm's order. Absolute values stop opposite signs from cancelling: a
        // quarter turn about Y takes extents (2, 1, 0.5) to (0.5, 1, 2).
        extents[row] = std::abs(m[0][row]) * local.extents.x + std::abs(m[1][row]) * local.extents.y +
                       std::abs(m[2][row]) * local.extents.z;
    }
    return Bounds{centre, extents};
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace Engine
