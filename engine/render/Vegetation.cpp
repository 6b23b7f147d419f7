/*
 * Scatters instanced plants and stones over a terrain and keeps the component registered for
 * rendering while it is enabled. Start hands the object's Terrain to Grow, which draws random
 * spots from the seed, turns away unsuitable ground and sorts the accepted transforms into a grid
 * of chunks with bounds. The result lies in grownKinds, one entry per kind in the order of
 * `kinds`, and instanceCount sums it. Grow drops earlier results first, so it can run again after
 * the settings change.
 */
#include "engine/render/Vegetation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/geometry/GeometryFields.h"
#include "engine/math/RandomGenerator.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Terrain.h"

namespace Engine {

Vegetation::~Vegetation() {
    // The render list was given a raw pointer to this component, so the entry has to go before the
    // memory does.
    OnDisable();
}

void Vegetation::Start() {
    if (const Terrain* terrain = GetComponent<Terrain>())
        Grow(*terrain);
}

void Vegetation::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().vegetation, this, renderSlot);
}
void Vegetation::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().vegetation, renderSlot,
                        [](Vegetation* v) -> int& { return v->renderSlot; });
}
void Vegetation::OnDestroy() {
    OnDisable();
}

int Vegetation::instanceCount() const {
    int total = 0;
    for (const Grown& g : grownKinds)
        for (const Chunk& c : g.chunks)
            total += static_cast<int>(c.instances.size());
    return total;
}

void Vegetation::Grow(const Terrain& terrain) {
    grownKinds.clear();
    const Bounds ground = terrain.worldBounds();
    // Chunks are at least 1 wide, which keeps the divisions by `step` away from zero. Ground 200
    // wide with chunks of 64 gives ceil(3.125) = 4 columns.
    const float step = std::max(chunkSize, 1.f);
    const int columns = std::max(1, static_cast<int>(std::ceil(ground.size().x / step)));
    const int rows = std::max(1, static_cast<int>(std::ceil(ground.size().z / step)));
    // One generator serves the kinds in turn, so a change in how many tries one kind uses also
    // moves the kinds after it.
    RandomGenerator random(seed);
    for (const VegetationKind& kind : kinds) {
        std::vector<Chunk> cells(static_cast<size_t>(columns * rows));
        // The y of a unit normal is the cosine of the slope, so the test below needs no acos. For
        // 30 degrees the limit is about 0.866; flatter ground has a larger y.
        const float cosSlope = std::cos(glm::radians(std::clamp(kind.maxSlope, 0.f, 90.f)));
        const Bounds local = kind.mesh ? kind.mesh->bounds() : Bounds{};
        // A few tries per instance: steep, high or cleared ground turns draws away.
        for (int tries = 0, placed = 0; placed < kind.count && tries < kind.count * 4; ++tries) {
            // All four values are drawn before any test, so a rejected try uses as many draws as
            // an accepted one. Reordering these lines changes what a given seed grows.
            const float x = random.Range(ground.min().x + margin, ground.max().x - margin);
            const float z = random.Range(ground.min().z + margin, ground.max().z - margin);
            const float yaw = random.Range(0.f, 6.2831853f);
            const float scale = random.Range(kind.minScale, std::max(kind.minScale, kind.maxScale));
            const bool cleared = std::any_of(clearings.begin(), clearings.end(), [&](const Vector3& c) {
                return (x - c.x) * (x - c.x) + (z - c.y) * (z - c.y) < c.z * c.z;
            });
            if (cleared)
                continue;
            const Vector3 at(x, 0.f, z);
            const float h = terrain.SampleHeight(at);
            if (h < kind.minHeight || h > kind.maxHeight || terrain.SampleNormal(at).y < cosSlope)
                continue;
            ++placed;
            // Ground at 5 with sink 0.1 and scale 1.2 puts the base at 4.88. The height limits
            // were tested on the ground itself, before sinking.
            const Vector3 base(x, h - kind.sink * scale, z);
            const Matrix4x4 m = glm::scale(
                glm::rotate(glm::translate(Matrix4x4(1.f), base), yaw, Vector3(0, 1, 0)), Vector3(scale));
            // The clamp keeps a spot exactly on the far edge in the last column: 256 / 64 gives 4,
            // but four columns end at index 3.
            const int cx = std::clamp(static_cast<int>((x - ground.min().x) / step), 0, columns - 1);
            const int cz = std::clamp(static_cast<int>((z - ground.min().z) / step), 0, rows - 1);
            Chunk& cell = cells[static_cast<size_t>(cz * columns + cx)];
            // The half-size is the length of the mesh's half-diagonal, so the box needs no change
            // for yaw: extents (1, 2, 2) at scale 1.2 give 3.6 on each axis.
            const Bounds box{base + local.center * scale, glm::length(local.extents) * scale * Vector3(1.f)};
            if (cell.instances.empty())
                cell.bounds = box;
            else
                cell.bounds.Encapsulate(box);
            cell.instances.push_back(m);
        }
        // A kind that found no ground still gets an entry, so grownKinds[i] keeps belonging to
        // kinds[i].
        Grown grown;
        for (Chunk& cell : cells)
            if (!cell.instances.empty())
                grown.chunks.push_back(std::move(cell));
        grownKinds.push_back(std::move(grown));
    }
}

void VegetationKind::Describe(TypeInfo<VegetationKind>& t) {
    t.Field("mesh", &VegetationKind::mesh)
        .Field("materials", &VegetationKind::materials)
        .Field("count", &VegetationKind::count)
        .Field("minScale", &VegetationKind::minScale)
        .Field("maxScale", &VegetationKind::maxScale)
        .Field("minHeight", &VegetationKind::minHeight)
        .Field("maxHeight", &VegetationKind::maxHeight)
        .Field("maxSlope", &VegetationKind::maxSlope)
        .Field("drawDistance", &VegetationKind::drawDistance)
        .Field("sink", &VegetationKind::sink)
        .Field("farMesh", &VegetationKind::farMesh)
        .Field("farMaterials", &VegetationKind::farMaterials)
        .Field("farDistance", &VegetationKind::farDistance)
        .Field("nearDistance", &VegetationKind::nearDistance)
        .Field("blobShadow", &VegetationKind::blobShadow);
}

void Vegetation::Describe(TypeInfo<Vegetation>& t) {
    t.Field("kinds", &Vegetation::kinds)
        .Field("seed", &Vegetation::seed)
        .Field("chunkSize", &Vegetation::chunkSize)
        .Field("margin", &Vegetation::margin)
        .Field("clearings", &Vegetation::clearings);
}

}  // namespace Engine
