/*
 * Snaps its object to the first terrain whose world bounds contain its x and z, once, in Start; an
 * object outside them all stays where it was placed.
 */
#include "engine/render/PlaceOnTerrain.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Terrain.h"

namespace Engine {

void PlaceOnTerrain::Start() {
    Transform* t = transform();
    const Vector3 p = t->position();
    for (const Terrain* terrain : RenderWorld::Get().terrains) {
        const Bounds b = terrain->worldBounds();
        if (p.x < b.min().x || p.x > b.max().x || p.z < b.min().z || p.z > b.max().z)
            continue;
        t->SetPosition(Vector3(p.x, terrain->SampleHeight(p) + heightOffset, p.z));
        if (alignToGround) {
            const Vector3 n = terrain->SampleNormal(p);
            // The tilt from the current up axis to n multiplies on the left, so it adds to the
            // existing rotation instead of replacing it.
            t->SetRotation(Quat::FromToRotation(t->up(), n) * t->rotation());
        }
        return;
    }
}

void PlaceOnTerrain::Describe(TypeInfo<PlaceOnTerrain>& t) {
    t.Field("heightOffset", &PlaceOnTerrain::heightOffset)
        .Field("alignToGround", &PlaceOnTerrain::alignToGround);
}

}  // namespace Engine
