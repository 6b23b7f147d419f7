#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/geometry/Bounds.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Material.h"

namespace Engine {

class Terrain;

// One kind of plant or stone scattered over the ground: where it may grow and how far it is drawn.
struct VegetationKind {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  ///< One per sub-mesh.
    int count = 100;                                   ///< Instances over the whole ground. [Limit: >= 0]
    float minScale = 0.8f, maxScale = 1.2f;            ///< [Limit: 0 < minScale <= maxScale]
    float minHeight = -1e9f, maxHeight = 1e9f;         ///< World heights it grows between.
    float maxSlope = 30.f;                             ///< Steepest ground it grows on, degrees.
    float drawDistance = 120.f;  ///< Beyond this it is not drawn; it shrinks into the ground over the last
                                 ///< fifth, so nothing pops. [Limit: > 0]
    float sink = 0.1f;           ///< Metres (times its scale) it stands in the ground, so slopes hide no gap.
    std::shared_ptr<Mesh> farMesh;  ///< Fewer faces, drawn instead of `mesh` past `farDistance`; optional.
    std::vector<std::shared_ptr<Material>> farMaterials;
    float farDistance = 1e9f;
    float nearDistance = 0.f;  ///< Nearer than this it is not drawn: a tuft at the eye would fill the view.
    float blobShadow = 0.f;  ///< Radius (times its scale) of the soft shadow at its foot when near; 0 = none.

    static void Describe(TypeInfo<VegetationKind>& t);
};

// Thousands of soft plants and stones on the terrain of its object, drawn instanced: every kind is one
// draw of the instances in the chunks the camera sees. Placed once at start from `seed`, so every run
// grows the same place. Nothing here collides: solid trees and rocks are ordinary objects.
// Scene fields: "seed", "chunkSize", "margin", "clearings": [[x, z, radius], ...], "kinds": [...].
class Vegetation : public Behaviour {
public:
    struct Chunk {
        Bounds bounds;
        std::vector<Matrix4x4> instances;
    };
    struct Grown {
        std::vector<Chunk> chunks;  ///< Only chunks with instances.
    };

    std::vector<VegetationKind> kinds;
    uint32_t seed = 1;
    float chunkSize = 64.f;          ///< [Limit: > 0]
    float margin = 24.f;             ///< Metres kept bare inside the ground's edges.
    std::vector<Vector3> clearings;  ///< (x, z, radius) circles kept bare: paths, camps, water.

    ~Vegetation() override;

    // Scatters every kind over `terrain`; called at start with the object's terrain.
    void Grow(const Terrain& terrain);
    const std::vector<Grown>& grown() const { return grownKinds; }
    int instanceCount() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<Vegetation>& t);

private:
    friend class RenderWorld;
    std::vector<Grown> grownKinds;
    int renderSlot = -1;
};

}  // namespace Engine
