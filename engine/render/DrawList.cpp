/*
 * Works out what one camera draws: Build culls renderers and terrain chunks into items, sorts
 * them, and groups equal neighbours into batches that each name a run in `matrices`. Opaque items
 * are grouped first and vegetation is appended after them; transparent items follow, with the
 * ground shadows put in front. Vegetation must run before AddBlobShadows, since it adds the spots
 * of plants that the shadows are made from. Items and batches keep addresses of mesh pointers
 * owned elsewhere, so a list holds only while those owners stay in place.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Terrain.h"
#include "engine/render/Vegetation.h"

namespace Engine {

namespace {
constexpr size_t kInitialCapacity = 2048;
}

DrawList::DrawList() {
    items.reserve(kInitialCapacity);
    itemMatrices.reserve(kInitialCapacity);
    matrices.reserve(kInitialCapacity);
    opaque.reserve(kInitialCapacity);
    transparent.reserve(kInitialCapacity);
}

// The key is only a sorting aid: two pairs of material and mesh could share one, which may split
// batches but does not mix them, as grouping compares the pointers themselves. `mesh` is kept as
// an address, so it must point at a lasting shared_ptr, not a temporary.
void DrawList::Add(const std::shared_ptr<Mesh>* mesh, const Material* material, int subMesh, int matrix,
                   float distance, bool decal, bool ground) {
    // Opaque items sort by material, then mesh: equal neighbours become one batch.
    const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(material)) << 20) ^
                         static_cast<uint64_t>(reinterpret_cast<uintptr_t>(mesh->get()) >> 4);
    items.push_back({key, mesh, material, subMesh, matrix, distance, decal, ground});
}

void DrawList::Build(const Matrix4x4& viewProjection, Vector3 cameraPosition, int cullingMask,
                     float pixelsPerRadian) {
    items.clear();
    itemMatrices.clear();
    matrices.clear();
    opaque.clear();
    transparent.clear();
    visibleObjects = culledObjects = hiddenByHills = 0;
    shadowCasters.clear();
    blobSpots.clear();
    blobStrengths.clear();
    const Frustum frustum(viewProjection);
    static const std::shared_ptr<Material> fallback = RenderAssets::DefaultMaterial();
    RenderWorld& world = RenderWorld::Get();
    // The skyline has to be ready before the loops below, because BehindHills asks it; only the
    // first terrain this camera draws goes into it.
    skyline.Clear();
    for (Terrain* t : world.terrains) {
        // The mask holds one bit per layer: layer 3 tests bit value 8, and & 31 keeps the shift
        // within 0..31.
        if (cullingMask & (1 << (t->gameObject()->layer & 31))) {
            skyline.Build(*t, cameraPosition, viewProjection);
            break;
        }
    }

    for (const MeshRenderer* r : world.renderers) {
        const GameObject* go = r->gameObject();
        if (!r->mesh || !(cullingMask & (1 << (go->layer & 31))))
            continue;
        const Bounds box = r->worldBounds();
        if (!frustum.Intersects(box) || BehindHills(box)) {
            ++culledObjects;
            continue;
        }
        ++visibleObjects;
        // One matrix per object, shared by its sub-meshes through this index.
        const int matrix = static_cast<int>(itemMatrices.size());
        itemMatrices.push_back(r->transform()->localToWorldMatrix());
        const float distance = glm::length(box.center - cameraPosition);
        // Reached only by objects that passed culling, so a caster out of view throws no blob.
        if (r->castShadows && !r->isDecal() && distance < blobShadowDistance)
            shadowCasters.push_back(r);
        const int subMeshes = std::max(r->mesh->subMeshCount(), 1);
        for (int s = 0; s < subMeshes; ++s) {
            const Material* m = nullptr;
            // Without materials every sub-mesh gets the fallback; with too few, or a null one, the
            // sub-mesh concerned is left out.
            if (r->materials.empty()) {
                m = fallback.get();
            } else if (s < static_cast<int>(r->materials.size())) {
                m = r->materials[static_cast<size_t>(s)].get();
            }
            if (m)
                Add(&r->mesh, m, s, matrix, distance, r->isDecal());
        }
    }

    for (Terrain* t : world.terrains) {
        if (!(cullingMask & (1 << (t->gameObject()->layer & 31))))
            continue;
        const TerrainGeometry& g = t->geometry();
        if (g.chunks.empty())
            continue;
        const Vector3 origin = t->GetPosition();
        const int matrix = static_cast<int>(itemMatrices.size());
        itemMatrices.push_back(glm::translate(Matrix4x4(1.f), origin));
        for (const TerrainGeometry::Chunk& c : g.chunks) {
            const Bounds box{c.bounds.center + origin, c.bounds.extents};
            if (!frustum.Intersects(box) || BehindHills(box)) {
                ++culledObjects;
                continue;
            }
            ++visibleObjects;
            // Seen from the nearest point of the chunk, its coarsest level that strays under the budget.
            const Vector3 nearest = glm::clamp(cameraPosition, box.min(), box.max());
            const float d = glm::length(nearest - cameraPosition);
            // The error in world units that covers lodPixelError pixels at distance d: 2 pixels at
            // 100 m with 1000 pixels per radian allow 0.2 m. Errors of 0.1 and 0.3 for levels 1
            // and 2 then give level 1. With the camera inside the chunk's box d is 0, so only
            // levels without error pass.
            const float allowed = t->lodPixelError * d / std::max(pixelsPerRadian, 1e-3f);
            int lod = 0;
            while (t->lodPixelError > 0.f && lod + 1 < TerrainGeometry::kLodCount &&
                   c.errors[lod + 1] <= allowed)
                ++lod;
            Add(&c.lods[lod], g.material.get(), 0, matrix, d, false, true);
        }
    }

    auto isOpaque = [](const Item& i) { return i.material->blend == Material::Blend::Opaque; };
    auto split = std::partition(items.begin(), items.end(), isOpaque);
    // Terrain goes first, near to far; then ordinary surfaces, then decals, both ordered by key so
    // that equal items end up side by side for grouping.
    std::sort(items.begin(), split, [](const Item& a, const Item& b) {
        if (a.ground != b.ground)
            return a.ground;
        if (a.ground)
            return a.distance < b.distance;
        if (a.decal != b.decal)
            return b.decal;  // Decals after the surfaces they sit on.
        if (a.key != b.key)
            return a.key < b.key;
        if (a.subMesh != b.subMesh)
            return a.subMesh < b.subMesh;
        return a.distance < b.distance;
    });
    // Blending needs the farther surface drawn first, so distance alone decides here and batches
    // form only where neighbours happen to match.
    std::sort(split, items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // Copies matrices in draw order so that a batch is just a start and a count. With 10 matrices
    // present, three equal items give start 10 and count 3. Only the last batch is compared, so
    // equal items further apart stay in separate batches.
    auto group = [&](std::vector<Item>::iterator from, std::vector<Item>::iterator to,
                     std::vector<Batch>& out) {
        for (auto it = from; it != to; ++it) {
            Batch* last = out.empty() ? nullptr : &out.back();
            const bool same = last && last->mesh->get() == it->mesh->get() &&
                              last->material == it->material && last->subMesh == it->subMesh &&
                              last->decal == it->decal;
            if (same) {
                ++last->count;
            } else {
                out.push_back(
                    {it->mesh, it->material, it->subMesh, static_cast<int>(matrices.size()), 1, it->decal});
            }
            matrices.push_back(itemMatrices[static_cast<size_t>(it->matrix)]);
        }
    };
    group(items.begin(), split, opaque);
    AddVegetation(frustum, cameraPosition, cullingMask);
    group(split, items.end(), transparent);
    AddBlobShadows(cameraPosition, cullingMask);
}

// Called after the frustum test has passed, so hiddenByHills counts only boxes the frustum let
// through; the callers count them in culledObjects as well.
bool DrawList::BehindHills(const Bounds& box) {
    if (!skyline.Hides(box))
        return false;
    ++hiddenByHills;
    return true;
}

void DrawList::AddBlobShadows(Vector3 cameraPosition, int cullingMask) {
    // Only a camera that draws the ground draws shadows on it (not the gun's camera).
    const Terrain* ground = nullptr;
    for (const Terrain* t : RenderWorld::Get().terrains)
        if (cullingMask & (1 << (t->gameObject()->layer & 31)))
            ground = t;
    if (!ground || (shadowCasters.empty() && blobSpots.empty()))
        return;
    // Static because the batch keeps the address of this pointer after the function returns.
    static const std::shared_ptr<Mesh> disc = MeshPrimitives::Plane(1.f, 1);
    static const std::shared_ptr<Material> shade = [] {
        auto m = std::make_shared<Material>();
        m->name = "BlobShadow";
        m->lit = false;
        m->blend = Material::Blend::Alpha;
        m->color = Vector4(0.f, 0.f, 0.f, 0.8f);
        m->mainTexture = RenderAssets::SoftDot();
        m->doubleSided = true;
        return m;
    }();
    for (const MeshRenderer* r : shadowCasters) {
        const Bounds box = r->worldBounds();
        const Vector3 at(box.center.x, 0.f, box.center.z);
        // Fades as the caster rises: a bird high up throws hardly any.
        const float lift = std::clamp(1.f - (box.min().y - ground->SampleHeight(at)) / 8.f, 0.f, 1.f);
        // The fourth component is the spot's radius. A caster with half-width 0.5 whose bottom is
        // 4 m above the ground has lift 0.5, giving 1.2 * 0.5 * 0.8 = 0.48.
        blobSpots.push_back(
            Vector4(at, 1.2f * std::max(box.extents.x, box.extents.z) * (0.6f + 0.4f * lift)));
        blobStrengths.push_back(lift);
    }
    const Bounds area = ground->worldBounds();
    const int first = static_cast<int>(matrices.size());
    for (size_t i = 0; i < blobSpots.size(); ++i) {
        const Vector3 at(blobSpots[i].x, 0.f, blobSpots[i].z);
        if (at.x < area.min().x || at.x > area.max().x || at.z < area.min().z || at.z > area.max().z)
            continue;
        const float floor = ground->SampleHeight(at);
        const Vector3 flat(at.x - cameraPosition.x, 0.f, at.z - cameraPosition.z);
        // Fades over the last 10 m: with a limit of 40, a spot 35 m away gets 0.5.
        const float fade = std::clamp((blobShadowDistance - glm::length(flat)) / 10.f, 0.f, 1.f);
        // The discs share one material, so fading shows as size, not opacity. Radius 0.48 with
        // fade and strength both 0.5 gives 0.96 * 0.625 = 0.6.
        const float size = 2.f * blobSpots[i].w * (0.5f + 0.5f * fade * blobStrengths[i]);
        if (fade * blobStrengths[i] <= 0.02f || size <= 0.f)
            continue;
        // Lifted a little: the drawn ground strays from the sampled one by a few centimetres.
        const Quaternion tilt = Quat::FromToRotation(Vector3(0, 1, 0), ground->SampleNormal(at));
        // Read from the right: the disc is scaled while flat, tilted to the slope, then moved.
        matrices.push_back(glm::translate(Matrix4x4(1.f), Vector3(at.x, floor + 0.12f, at.z)) *
                           glm::mat4_cast(tilt) * glm::scale(Matrix4x4(1.f), Vector3(size, 1.f, size)));
    }
    const int count = static_cast<int>(matrices.size()) - first;
    // Inserted at the front so that transparent things are blended over the shadows, not under
    // them.
    if (count > 0)
        transparent.insert(transparent.begin(), Batch{&disc, shade.get(), 0, first, count, true});
}

void DrawList::AddVegetation(const Frustum& frustum, Vector3 cameraPosition, int cullingMask) {
    // Covers everything from `first` to the end of `matrices`, so it must run before unrelated
    // matrices are added. Each sub-mesh reuses the same run.
    auto batch = [this](const std::shared_ptr<Mesh>& mesh,
                        const std::vector<std::shared_ptr<Material>>& materials, int first) {
        const int count = static_cast<int>(matrices.size()) - first;
        if (count == 0)
            return;
        const int subMeshes = std::max(mesh->subMeshCount(), 1);
        for (int s = 0; s < subMeshes && s < static_cast<int>(materials.size()); ++s)
            opaque.push_back({&mesh, materials[static_cast<size_t>(s)].get(), s, first, count, false});
    };
    for (const Vegetation* v : RenderWorld::Get().vegetation) {
        if (!(cullingMask & (1 << (v->gameObject()->layer & 31))))
            continue;
        for (size_t k = 0; k < v->kinds.size() && k < v->grown().size(); ++k) {
            const VegetationKind& kind = v->kinds[k];
            if (!kind.mesh || kind.materials.empty())
                continue;
            const bool hasFar = kind.farMesh && !kind.farMaterials.empty();
            const float far2 = kind.drawDistance * kind.drawDistance;
            // Without a usable far mesh the switch distance equals the draw distance, so no plant
            // passes it. Squares are compared to spare a root for plants that are rejected.
            const float switch2 = hasFar ? kind.farDistance * kind.farDistance : far2;
            const float fadeFrom = kind.drawDistance * 0.8f;
            const float near2 = kind.nearDistance * kind.nearDistance;
            const int first = static_cast<int>(matrices.size());
            // Far plants wait here, since mixing them into `matrices` would break the near batch's
            // unbroken run.
            farInstances.clear();
            const Bounds& local = kind.mesh->bounds();
            const float radius = glm::length(local.extents);
            for (const Vegetation::Chunk& c : v->grown()[k].chunks) {
                const Vector3 nearest = glm::clamp(cameraPosition, c.bounds.min(), c.bounds.max());
                const Vector3 gap = nearest - cameraPosition;
                if (glm::dot(gap, gap) > far2)
                    continue;
                if (!frustum.Intersects(c.bounds) || BehindHills(c.bounds)) {
                    ++culledObjects;
                    continue;
                }
                ++visibleObjects;
                for (const Matrix4x4& m : c.instances) {
                    const Vector3 d = Vector3(m[3]) - cameraPosition;
                    const float d2 = glm::dot(d, d);
                    // The first column's length stands for the scale on every axis, so the sphere
                    // encloses the plant only if no other axis is scaled more.
                    if (d2 > far2 || d2 < near2 ||
                        !frustum.IntersectsSphere(Vector3(m * Vector4(local.center, 1.f)),
                                                  radius * glm::length(Vector3(m[0]))))
                        continue;
                    if (kind.blobShadow > 0.f && d2 < plantShadowDistance * plantShadowDistance) {
                        blobSpots.push_back(
                            Vector4(Vector3(m[3]), kind.blobShadow * glm::length(Vector3(m[0]))));
                        // Fades out over its last 10 m like the other shadows do over theirs.
                        blobStrengths.push_back(
                            std::clamp((plantShadowDistance - std::sqrt(d2)) / 10.f, 0.f, 1.f));
                    }
                    std::vector<Matrix4x4>& into = d2 > switch2 ? farInstances : matrices;
                    into.push_back(m);
                    const float dist = std::sqrt(d2);
                    // With drawDistance 100 fading starts at 80, so a plant at 90 gets f = 0.5.
                    // The fourth column is untouched, which keeps the plant in place, and only the
                    // copy in the list changes.
                    if (dist > fadeFrom) {
                        // Shrinks towards its foot over the last fifth instead of popping out.
                        const float f = (kind.drawDistance - dist) / (kind.drawDistance - fadeFrom);
                        Matrix4x4& shrunk = into.back();
                        shrunk[0] *= f;
                        shrunk[1] *= f;
                        shrunk[2] *= f;
                    }
                }
            }
            batch(kind.mesh, kind.materials, first);
            if (hasFar && !farInstances.empty()) {
                const int farFirst = static_cast<int>(matrices.size());
                matrices.insert(matrices.end(), farInstances.begin(), farInstances.end());
                batch(kind.farMesh, kind.farMaterials, farFirst);
            }
        }
    }
}

}  // namespace Engine
