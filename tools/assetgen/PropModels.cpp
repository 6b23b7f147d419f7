/*
 * Builds every scenery model in one pass, with sizes, tints and lump shapes drawn from a single
 * seeded generator. Each variant starts as a root with one child node, gets its geometry painted
 * and added to that child's mesh, and is then moved into the result. Because all the loops share
 * the generator, adding or removing a draw changes every prop built after it.
 */
#include "tools/assetgen/PropModels.h"

#include <algorithm>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

const Vector3 kBark{0.36f, 0.25f, 0.16f};
const Vector3 kPine{0.20f, 0.40f, 0.22f};
const Vector3 kLeaf{0.36f, 0.56f, 0.22f};
const Vector3 kRock{0.52f, 0.51f, 0.48f};
// Metres up a tree's trunk to its lowest bough or leaf: over a standing hunter's eye with room to
// spare on the smallest tree the landscapes grow (a fifth smaller, sunk 0.3 m).
constexpr float kLowestBough = 3.4f;

// The root stays at the origin without geometry; node returns the index of the child that carries
// the mesh. The material is chosen by exact root name, and names not listed, such as "Pine" and
// "Tree", fall back to "Bark".
ModelData Prop(const std::string& file, const std::string& rootName, int& node) {
    ModelData model;
    model.name = file;
    model.material = rootName == "Rock" ? "Stone" : rootName == "Bush" ? "Leaves" : "Bark";
    const int root = model.AddNode(rootName, -1, {0.f, 0.f, 0.f});
    node = model.AddNode("Shape", root, {0.f, 0.f, 0.f});
    return model;
}

}  // namespace

std::vector<ModelData> PropModels::All() {
    std::vector<ModelData> all;
    Engine::RandomGenerator random(20240611u);
    for (int i = 0; i < 3; ++i) {
        int node = 0;
        ModelData model = Prop("props/pine" + std::to_string(i + 1), "Pine", node);
        MeshBuilder m(model.MeshOf(node));
        const float height = random.Range(8.5f, 12.f);
        // An eye inside a cone would see nothing but dark green.
        const float lowest = std::max(kLowestBough, height * 0.3f);
        // The crown reaches 1.1 times the height. At height 10 the lowest bough is at 3.4 and the
        // crown is 7.6, so the top tip is at 11.
        const float crown = height * 1.1f - lowest;
        m.Paint(kBark, kBark * 0.7f);
        // The trunk ends at 0.4 of the crown, hidden inside the second cone, which spans 0.2 to
        // 0.6.
        m.Tube({0.f, -0.3f, 0.f}, {0.f, lowest + crown * 0.4f, 0.f}, height * 0.035f, height * 0.02f, 6);
        const int tiers = 4;
        for (int k = 0; k < tiers; ++k) {
            // Bases rise by 0.2 of the crown while each cone is 0.4 tall, so neighbours overlap by
            // half and the fourth ends exactly at the crown's top.
            const float base = lowest + crown * 0.2f * static_cast<float>(k);
            const float radius = crown * (0.34f - 0.06f * static_cast<float>(k));
            const Vector3 tone = kPine * (1.f + 0.08f * static_cast<float>(k)) * random.Range(0.9f, 1.1f);
            m.Paint(tone, tone * 0.6f);
            m.Tube({0.f, base, 0.f}, {0.f, base + crown * 0.4f, 0.f}, radius, 0.f, 7);
        }
        all.push_back(std::move(model));
    }
    for (int i = 0; i < 2; ++i) {
        int node = 0;
        ModelData model = Prop("props/tree" + std::to_string(i + 1), "Tree", node);
        MeshBuilder m(model.MeshOf(node));
        const float height = random.Range(6.5f, 8.5f);
        m.Paint(kBark, kBark * 0.7f);
        m.Tube({0.f, -0.3f, 0.f}, {0.f, height * 0.6f, 0.f}, height * 0.05f, height * 0.035f, 6);
        m.Tube({0.f, height * 0.4f, 0.f}, {height * 0.2f, height * 0.65f, 0.f}, height * 0.025f,
               height * 0.015f, 5);
        for (int k = 0; k < 5; ++k) {
            const float radius = height * random.Range(0.16f, 0.24f);
            // Lumps between a pine's lowest bough (their jitter allowed for) and the top of the tree.
            const float lowest = kLowestBough + radius * 0.75f * 1.15f;
            // Even the shortest tree with the largest lump, height 6.5 and radius 1.56, leaves a
            // rise of about 0.58. The clamp matters only if the ranges above are changed.
            const float rise = std::max(0.f, height - radius * 0.75f - lowest);
            const Vector3 offset{random.Range(-1.f, 1.f) * height * 0.18f,
                                 lowest + rise * random.Range(0.f, 1.f),
                                 random.Range(-1.f, 1.f) * height * 0.18f};
            const Vector3 tone = kLeaf * random.Range(0.85f, 1.15f);
            m.Paint(tone, tone * 0.65f);
            m.Blob(offset, {radius, radius * 0.75f, radius}, 0.3f, random.NextUInt());
        }
        all.push_back(std::move(model));
    }
    for (int i = 0; i < 3; ++i) {
        int node = 0;
        ModelData model = Prop("props/rock" + std::to_string(i + 1), "Rock", node);
        MeshBuilder m(model.MeshOf(node));
        const float size = random.Range(0.8f, 2.2f);
        const Vector3 tone = kRock * random.Range(0.85f, 1.1f);
        m.Paint(tone, tone * 0.7f);
        // The centre is at 0.25 of the size and the half-height is 0.6, so before jitter the
        // underside reaches 0.35 of the size below ground and the rock looks bedded in.
        m.Blob({0.f, size * 0.25f, 0.f}, {size, size * 0.6f, size * 0.8f}, 0.45f, random.NextUInt());
        // The smaller lump has its centre inside the main one, so the two read as a single stone.
        m.Blob({size * 0.6f, size * 0.1f, size * 0.3f}, Vector3(size * 0.4f), 0.4f, random.NextUInt());
        all.push_back(std::move(model));
    }
    for (int i = 0; i < 2; ++i) {
        int node = 0;
        ModelData model = Prop("props/bush" + std::to_string(i + 1), "Bush", node);
        MeshBuilder m(model.MeshOf(node));
        for (int k = 0; k < 4; ++k) {
            const Vector3 tone = kLeaf * random.Range(0.7f, 0.95f);
            m.Paint(tone, tone * 0.6f);
            // Four overlapping lumps in fixed units, each with its own shade, so that the bush is
            // not one flat colour.
            const Vector3 at{random.Range(-0.5f, 0.5f), random.Range(0.3f, 0.5f), random.Range(-0.5f, 0.5f)};
            m.Blob(at, {random.Range(0.4f, 0.6f), random.Range(0.35f, 0.5f), random.Range(0.4f, 0.6f)}, 0.3f,
                   random.NextUInt());
        }
        all.push_back(std::move(model));
    }
    return all;
}

}  // namespace Assetgen
