/*
 * Gives each decal its own quad mesh and material so that its corners can be changed apart from
 * its copies.
 */
#include "engine/render/Decal.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderAssets.h"

namespace Engine {

void Decal::Awake() {
    // Copies made by Instantiate share the template's mesh; each decal needs its own corners.
    mesh = mesh ? std::make_shared<Mesh>(*mesh) : MeshPrimitives::DecalQuad();
    mesh->MarkChanged();
    if (materials.empty()) {
        auto m = std::make_shared<Material>();
        m->name = "Decal";
        m->blend = Material::Blend::Alpha;
        materials.push_back(m);
    }
    GetInstanceMaterial();
}

void Decal::SetTextureCoordinates(Vector2 bottomLeft, Vector2 bottomRight, Vector2 topRight,
                                  Vector2 topLeft) {
    // A call made before Awake gets its mesh here; a later Awake copies that mesh, texture
    // coordinates included.
    if (!mesh)
        Awake();
    mesh->uv.resize(mesh->vertices.size());
    const Vector2 corners[4] = {bottomLeft, bottomRight, topRight, topLeft};
    // Corners are matched to vertices by index, so the mesh must list its vertices in this order.
    for (size_t i = 0; i < mesh->uv.size() && i < 4; ++i)
        mesh->uv[i] = corners[i];
    mesh->MarkChanged();
}

void Decal::Describe(TypeInfo<Decal>& t) {
    t.Base<MeshRenderer>();
}

}  // namespace Engine
