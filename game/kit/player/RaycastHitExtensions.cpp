/*
 * Resolves a physics hit to the surface it struck, as a mesh material or a terrain layer. Triggers
 * and colliders without the needed component give null, and returned pointers stay owned by the
 * renderer or terrain.
 */
#include "game/kit/player/RaycastHitExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"

namespace Gunline {

Engine::Material* RaycastHitExtensions::GetMaterial(const Engine::RaycastHit& hit) {
    Engine::Collider* collider = hit.collider;
    if (!collider || collider->isTrigger)
        return nullptr;
    Engine::MeshRenderer* renderer = collider->GetComponent<Engine::MeshRenderer>();
    if (!renderer)
        return nullptr;
    if (collider->shape() != Engine::ColliderShape::Mesh)
        return renderer->material();
    const auto* meshCollider = static_cast<const Engine::MeshCollider*>(collider);
    // Without a non-convex shared mesh there is no triangle to map to a submesh, so the renderer's
    // main material stands for the whole object.
    if (meshCollider->convex || !meshCollider->sharedMesh)
        return renderer->material();
    const int subMesh = meshCollider->sharedMesh->SubMeshOfTriangle(hit.triangleIndex);
    // Submesh 1 selects materials[1]; a mesh with more submeshes than the renderer has materials
    // gives null for the surplus.
    if (subMesh < 0 || subMesh >= static_cast<int>(renderer->materials.size()))
        return nullptr;
    return renderer->materials[static_cast<size_t>(subMesh)].get();
}

const Engine::TerrainLayer* RaycastHitExtensions::GetTerrainLayer(const Engine::RaycastHit& hit) {
    Engine::Collider* collider = hit.collider;
    if (!collider || collider->isTrigger)
        return nullptr;
    const Engine::Terrain* terrain = collider->GetComponent<Engine::Terrain>();
    if (!terrain)
        return nullptr;
    for (size_t i = 0; i < terrain->layers.size(); ++i) {
        // The comparison is strict, so an even 0.5 and 0.5 blend matches neither layer.
        if (terrain->GetLayerWeight(hit.point, static_cast<int>(i)) > 0.5f)
            return &terrain->layers[i];
    }
    return nullptr;
}

Engine::Texture* RaycastHitExtensions::GetTerrainTexture(const Engine::RaycastHit& hit) {
    const Engine::TerrainLayer* layer = GetTerrainLayer(hit);
    return layer ? layer->texture.get() : nullptr;
}

}  // namespace Gunline
