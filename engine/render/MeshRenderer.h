#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/Mesh.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/render/Material.h"

namespace Engine {

// Draws a mesh with one material per sub-mesh at its object's transform while enabled.
// Scene fields: "mesh": {"primitive": "cube"} (see RenderAssets.h), "materials": [{...}],
// "castShadows": true.
class MeshRenderer : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  ///< Shared: changing one changes every user.
    bool castShadows = true;

    ~MeshRenderer() override;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    // This renderer's own copy of its first material, made on first use, so a change (a fade, a
    // hit flash) touches nobody else. Null when it has no material.
    Material* GetInstanceMaterial();
    // The mesh's bounds around the object's current pose, in world space.
    Bounds worldBounds() const;
    bool isDecal() const { return decal; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<MeshRenderer>& t);

protected:
    bool decal = false;  ///< Drawn pulled towards the camera so it never fights the surface under it.

private:
    friend class RenderWorld;
    int renderSlot = -1;
    bool ownsFirstMaterial = false;
};

}  // namespace Engine
