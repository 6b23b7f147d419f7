#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainHorizon.h"

namespace Engine {

class Frustum;
class MeshRenderer;

// What one camera draws this frame, without any GL: the renderers and terrain chunks inside its
// view and culling mask, opaque ones grouped into batches of one mesh and material (drawn as one
// instanced call), transparent ones back to front.
class DrawList {
public:
    struct Batch {
        const std::shared_ptr<Mesh>* mesh;  ///< Valid for this frame.
        const Material* material;
        int subMesh;
        int firstMatrix;  ///< Into `matrices`.
        int count;
        bool decal;
    };

    DrawList();
    // `pixelsPerRadian`: how many pixels a small angle covers on screen; it picks terrain detail.
    void Build(const Matrix4x4& viewProjection, Vector3 cameraPosition, int cullingMask,
               float pixelsPerRadian);

    std::vector<Matrix4x4> matrices;  ///< Object-to-world, batch after batch.
    std::vector<Batch> opaque;
    std::vector<Batch> transparent;
    float blobShadowDistance = 60.f;  ///< Metres from the camera within which blob shadows are drawn.
    // Plants' shadows end nearer: there are hundreds, and past this they are a few pixels each.
    float plantShadowDistance = 35.f;
    int visibleObjects = 0;  ///< Renderers and terrain chunks that passed culling.
    int culledObjects = 0;
    int hiddenByHills = 0;  ///< Of those culled, the ones the ground's skyline hides.
    // The skyline of the ground this camera draws; not built when it draws no ground.
    const TerrainHorizon& horizon() const { return skyline; }

private:
    struct Item {
        uint64_t key;
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        int subMesh;
        int matrix;
        float distance;
        bool decal;
        bool
            ground;  ///< Terrain chunks: drawn first, nearest first, so the depth test hides what they cover.
    };
    // A soft dark disc on the ground under every shadow-casting renderer near the camera, all in one
    // blended batch: the shadows that fit software GL's budget.
    bool BehindHills(const Bounds& box);
    void AddBlobShadows(Vector3 cameraPosition, int cullingMask);
    // Every vegetation kind as one batch of the instances near enough in the chunks in view.
    void AddVegetation(const Frustum& frustum, Vector3 cameraPosition, int cullingMask);
    void Add(const std::shared_ptr<Mesh>* mesh, const Material* material, int subMesh, int matrix,
             float distance, bool decal, bool ground = false);

    TerrainHorizon skyline;
    std::vector<Item> items;
    std::vector<Matrix4x4> itemMatrices;
    std::vector<Matrix4x4> farInstances;  ///< Vegetation past its kind's far distance, gathered per kind.
    std::vector<const MeshRenderer*> shadowCasters;  ///< This frame's visible casters near the camera.
    std::vector<Vector4> blobSpots;                  ///< (x, y, z, radius) of each blob shadow to draw.
    std::vector<float> blobStrengths;  ///< 0..1 per spot: how close its caster is to the ground.
};

}  // namespace Engine
