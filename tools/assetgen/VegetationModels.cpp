/*
 * Builds small plant and pebble models from tubes, segments, blobs and triangles, standing at the
 * origin with y pointing up. All() repeats one pattern: Plant() makes the nodes, a MeshBuilder
 * fills the mesh of the shape node, Paint sets the colours for the shapes that follow, and the
 * finished model is moved into the list. One random generator runs through the whole list, so the
 * order of models and of draws within them affects the result.
 */
#include "tools/assetgen/VegetationModels.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

// Creates a root node with one child for the geometry and hands the child's index back through
// node, overwriting what the caller had there. Callers need that index for MeshOf.
ModelData Plant(const std::string& name, const std::string& material, int& node) {
    ModelData model;
    model.name = "plants/" + name;
    model.material = material;
    const int root = model.AddNode("Plant", -1, {0.f, 0.f, 0.f});
    node = model.AddNode("Shape", root, {0.f, 0.f, 0.f});
    return model;
}

// Thin three-sided cones leaning out from the foot: a tuft of grass, a clump of reeds.
void Blades(MeshBuilder& m, Engine::RandomGenerator& random, int count, float height, float lean, float width,
            Vector3 tone) {
    for (int i = 0; i < count; ++i) {
        // The circle is cut into count equal slots and each blade shifts by up to 0.7 of its slot,
        // which looks uneven without leaving a bald side. With 6 blades a slot is 60 degrees and
        // the shift at most 42.
        const float a =
            6.2831853f * (static_cast<float>(i) + random.Range(0.f, 0.7f)) / static_cast<float>(count);
        const float h = height * random.Range(0.7f, 1.1f);
        const Vector3 foot{std::cos(a) * width, 0.f, std::sin(a) * width};
        // lean is sideways travel per metre of height. A grass blade with h = 0.55, lean 0.45 and
        // width 0.06 ends about 0.31 m from the middle.
        const Vector3 tip{std::cos(a) * (width + lean * h), h, std::sin(a) * (width + lean * h)};
        const Vector3 shade = tone * random.Range(0.85f, 1.15f);
        m.Paint(shade * 1.15f, shade * 0.7f);
        // The foot starts 5 cm below ground so that the blade still meets slightly uneven terrain;
        // the zero end size closes the tube to a point.
        m.Tube(foot - Vector3(0.f, 0.05f, 0.f), tip, width * 0.9f, 0.f, 3);
    }
}

// A flat four-sided lens of leaves, widest at `centre`: two low cones, base to base, with no faces
// hidden between them.
void Clump(MeshBuilder& m, Vector3 centre, float radius, float up, float down, float turn) {
    constexpr int kSides = 4;
    const Vector3 top = centre + Vector3(0.f, up, 0.f), bottom = centre - Vector3(0.f, down, 0.f);
    // Each side adds one upper and one lower triangle on the same two ring points, 8 faces in all,
    // so the halves meet edge to edge. turn rotates the ring and is in radians.
    for (int i = 0; i < kSides; ++i) {
        const float a0 = turn + 6.2831853f * static_cast<float>(i) / kSides;
        const float a1 = turn + 6.2831853f * static_cast<float>(i + 1) / kSides;
        const Vector3 p0 = centre + Vector3(std::cos(a0), 0.f, std::sin(a0)) * radius;
        const Vector3 p1 = centre + Vector3(std::cos(a1), 0.f, std::sin(a1)) * radius;
        m.Triangle(p0, p1, top, centre);
        m.Triangle(p0, p1, bottom, centre);
    }
}

}  // namespace

std::vector<ModelData> VegetationModels::All() {
    std::vector<ModelData> all;
    Engine::RandomGenerator random(20261224u);
    const std::array<std::pair<const char*, Vector3>, 3> grasses{{{"grass_green", {0.34f, 0.52f, 0.18f}},
                                                                  {"grass_dry", {0.66f, 0.58f, 0.30f}},
                                                                  {"grass_moss", {0.22f, 0.34f, 0.13f}}}};
    for (const auto& [name, tone] : grasses) {
        int node = 0;
        ModelData model = Plant(name, "Leaves", node);
        // The builder works on the mesh inside model, so all shapes have to be added before model
        // is moved into the list.
        MeshBuilder m(model.MeshOf(node));
        // The three grasses pass the same sizes, yet they differ in shape as well as tone because
        // the stream has moved on.
        Blades(m, random, 6, 0.55f, 0.45f, 0.06f, tone);
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("fern", "Leaves", node);
        MeshBuilder m(model.MeshOf(node));
        for (int i = 0; i < 4; ++i) {
            // Four fronds a quarter turn apart, all of one size; only their tint is random.
            const float a = 6.2831853f * static_cast<float>(i) / 4.f + 0.4f;
            const Vector3 tone = Vector3{0.22f, 0.44f, 0.16f} * random.Range(0.85f, 1.15f);
            m.Paint(tone, tone * 0.6f);
            m.Segment({0.f, 0.05f, 0.f}, {std::cos(a) * 0.9f, 0.55f, std::sin(a) * 0.9f}, 0.22f, 0.03f, 0.04f,
                      0.02f);
        }
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("reeds", "Leaves", node);
        MeshBuilder m(model.MeshOf(node));
        // The small lean keeps the reeds nearly upright: a 1.8 m blade ends only about 0.22 m
        // further out than its foot.
        Blades(m, random, 7, 1.8f, 0.12f, 0.05f, {0.36f, 0.44f, 0.20f});
        m.Paint({0.35f, 0.22f, 0.12f});
        m.Tube({0.1f, 1.3f, 0.f}, {0.1f, 1.65f, 0.f}, 0.05f, 0.04f, 4);  // A bulrush head.
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("shrub_dry", "Leaves", node);
        MeshBuilder m(model.MeshOf(node));
        for (int i = 0; i < 7; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + random.Range(0.f, 0.5f)) / 7.f;
            const float r = random.Range(0.5f, 0.9f);
            m.Paint(Vector3{0.42f, 0.32f, 0.20f} * random.Range(0.8f, 1.1f));
            m.Tube({0.f, 0.f, 0.f}, {std::cos(a) * r, random.Range(0.5f, 0.9f), std::sin(a) * r}, 0.04f,
                   0.01f, 3);
        }
        m.Paint({0.50f, 0.48f, 0.26f}, {0.36f, 0.34f, 0.18f});
        m.Blob({0.f, 0.45f, 0.f}, {0.55f, 0.3f, 0.55f}, 0.5f, random.NextUInt());
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("cactus", "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        const Vector3 green{0.30f, 0.46f, 0.24f};
        m.Paint(green, green * 0.7f);
        m.Tube({0.f, -0.2f, 0.f}, {0.f, 3.2f, 0.f}, 0.28f, 0.22f, 7);
        m.Tube({0.f, 1.3f, 0.f}, {0.75f, 1.5f, 0.f}, 0.16f, 0.15f, 5);
        // The upright part of each arm starts 5 cm below the end of the sideways part, so the two
        // tubes overlap at the elbow instead of leaving a gap.
        m.Tube({0.75f, 1.45f, 0.f}, {0.8f, 2.4f, 0.f}, 0.16f, 0.12f, 5);
        m.Tube({0.f, 1.8f, 0.f}, {-0.6f, 1.95f, 0.1f}, 0.14f, 0.13f, 5);
        m.Tube({-0.6f, 1.9f, 0.1f}, {-0.62f, 2.6f, 0.1f}, 0.14f, 0.1f, 5);
        all.push_back(std::move(model));
    }
    for (int i = 0; i < 2; ++i) {
        int node = 0;
        ModelData model = Plant("swamp_tree" + std::to_string(i + 1), "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        // The sizes below are multiples of height, so the tree scales as a whole. At 10 m the
        // trunk ends at 8 m, the root feet stand 1.2 m out and the crown centres lie between 6 and
        // 9 m up.
        const float height = random.Range(9.f, 13.f);
        const Vector3 bark{0.30f, 0.26f, 0.20f};
        m.Paint(bark, bark * 0.7f);
        m.Tube({0.f, -0.3f, 0.f}, {0.f, height * 0.8f, 0.f}, height * 0.06f, height * 0.025f, 6);
        for (int k = 0; k < 4; ++k) {  // Buttress roots.
            const float a = 1.5707963f * static_cast<float>(k) + 0.4f;
            // Each root climbs from below ground to the trunk's axis, so its upper end is buried
            // in the trunk.
            m.Tube({std::cos(a) * height * 0.12f, -0.2f, std::sin(a) * height * 0.12f},
                   {0.f, height * 0.18f, 0.f}, height * 0.025f, height * 0.02f, 4);
        }
        for (int k = 0; k < 5; ++k) {
            const Vector3 at{random.Range(-1.f, 1.f) * height * 0.2f, height * random.Range(0.6f, 0.9f),
                             random.Range(-1.f, 1.f) * height * 0.2f};
            const Vector3 tone = Vector3{0.20f, 0.32f, 0.16f} * random.Range(0.85f, 1.15f);
            m.Paint(tone, tone * 0.55f);
            m.Blob(at, {height * 0.2f, height * 0.09f, height * 0.2f}, 0.35f, random.NextUInt());
        }
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("dead_tree", "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        const Vector3 wood{0.46f, 0.40f, 0.34f};
        m.Paint(wood, wood * 0.7f);
        m.Tube({0.f, -0.3f, 0.f}, {0.2f, 5.f, 0.f}, 0.22f, 0.08f, 5);
        // The trunk leans 0.2 m to the side, and the branch starts at x = 0.1, 0.15 and 0.18
        // follow its axis. Changing the lean means moving them too.
        m.Tube({0.1f, 2.5f, 0.f}, {1.4f, 3.8f, 0.3f}, 0.09f, 0.03f, 4);
        m.Tube({0.15f, 3.4f, 0.f}, {-1.1f, 4.6f, -0.4f}, 0.08f, 0.03f, 4);
        m.Tube({0.18f, 4.2f, 0.f}, {0.6f, 5.6f, 0.9f}, 0.06f, 0.02f, 4);
        all.push_back(std::move(model));
    }
    // Far stand-ins, a tenth of the faces, drawn past the near models' switch distance: each keeps its
    // near models' crown (lowest leaf, top and spread) so the switch does not pop.
    {
        int node = 0;
        ModelData model = Plant("pine_far", "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        m.Paint({0.36f, 0.25f, 0.16f});
        m.Tube({0.f, -0.3f, 0.f}, {0.f, 4.5f, 0.f}, 0.35f, 0.2f, 3);
        m.Paint(Vector3{0.20f, 0.40f, 0.22f} * 1.1f, Vector3{0.20f, 0.40f, 0.22f} * 0.6f);
        // The crown begins at 3.4 m while the trunk runs up to 4.5 m, so the trunk's open end
        // stays inside the cone. These sizes are fixed numbers: if the near pines change, they
        // have to be adjusted by hand.
        m.Tube({0.f, 3.4f, 0.f}, {0.f, 11.5f, 0.f}, 2.8f, 0.f, 5);
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("tree_far", "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        m.Paint({0.36f, 0.25f, 0.16f});
        m.Tube({0.f, -0.3f, 0.f}, {0.f, 4.6f, 0.f}, 0.35f, 0.25f, 3);
        m.Paint(Vector3{0.36f, 0.56f, 0.22f}, Vector3{0.36f, 0.56f, 0.22f} * 0.65f);
        m.Tube({0.f, 4.f, 0.f}, {0.f, 6.8f, 0.f}, 2.3f, 1.f, 5);
        all.push_back(std::move(model));
    }
    {
        // Two broad clumps at two heights, as the near crowns' pads read from afar: one disc on a pole
        // reads as a mushroom.
        int node = 0;
        ModelData model = Plant("swamp_tree_far", "Bark", node);
        MeshBuilder m(model.MeshOf(node));
        m.Paint({0.30f, 0.26f, 0.20f});
        // The trunk tapers to a point at 9.5 m, inside the top clump, which spans 8.8 to 10.7 m.
        m.Tube({0.f, -0.3f, 0.f}, {0.f, 9.5f, 0.f}, 0.75f, 0.f, 3);
        const Vector3 leaf{0.20f, 0.32f, 0.16f};
        m.Paint(leaf, leaf * 0.55f);
        // Each clump gets a different turn so that the four-cornered outlines do not line up. The
        // third, smaller one caps the other two.
        Clump(m, {1.6f, 7.6f, -0.8f}, 2.8f, 1.3f, 1.f, 0.3f);
        Clump(m, {-1.5f, 8.6f, 1.f}, 2.8f, 1.3f, 1.f, 1.1f);
        m.Paint(leaf * 1.1f, leaf * 0.55f);
        Clump(m, {0.3f, 9.6f, -0.2f}, 2.4f, 1.1f, 0.8f, 0.7f);
        all.push_back(std::move(model));
    }
    {
        int node = 0;
        ModelData model = Plant("pebbles", "Stone", node);
        MeshBuilder m(model.MeshOf(node));
        for (int i = 0; i < 3; ++i) {
            const Vector3 tone = Vector3{0.50f, 0.48f, 0.45f} * random.Range(0.8f, 1.1f);
            m.Paint(tone, tone * 0.6f);
            const float s = random.Range(0.15f, 0.35f);
            // The stone's size follows s, and its centre is lifted by only 0.3 of s, so it sits
            // low on the ground. With s = 0.2 the centre is at 0.06 m and the sizes are 0.2, 0.12
            // and 0.16.
            m.Blob({random.Range(-0.5f, 0.5f), s * 0.3f, random.Range(-0.5f, 0.5f)}, {s, s * 0.6f, s * 0.8f},
                   0.4f, random.NextUInt());
        }
        all.push_back(std::move(model));
    }
    return all;
}

}  // namespace Assetgen
