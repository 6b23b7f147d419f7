/*
 * Builds a creature's skeleton and its blocky meshes from a set of proportions. Build places the
 * Body node at hip height and hangs neck, head, jaw, tail and legs from it; each part's mesh is
 * drawn in the frame of its own node with the joint near the origin, so turning the node swings
 * the part about that joint. Nodes get offsets but no rest rotation, so angles here are measured
 * in the model's own axes: +Y up, +Z forward, -X left. Heights come from the same leg angles as
 * the legs, which puts the feet on the ground.
 */
#include "tools/assetgen/CreatureRig.h"

#include <array>
#include <cmath>

#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

using Engine::Vector2;

constexpr Vector3 kEye{0.05f, 0.04f, 0.04f};
constexpr Vector3 kClaw{0.16f, 0.14f, 0.12f};

// Unit vector that points straight down at 0 and straight ahead at 90; Down(22) is about (0,
// -0.93, 0.37).
Vector3 Down(float degreesForward) {
    const float a = glm::radians(degreesForward);
    return {0.f, -std::cos(a), std::sin(a)};
}

Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// Rest angles of the leg bones from straight down, positive forward: thigh, shin, foot.
struct LegAngles {
    float thigh, shin, foot;
};
// Each angle is measured from the vertical, not from the bone above. A biped's knee thus sits
// ahead of the hip and its ankle behind the knee.
constexpr LegAngles kBipedLeg{22.f, -38.f, 18.f};
constexpr LegAngles kHindColumn{12.f, -14.f, 4.f};
constexpr LegAngles kFrontColumn{-10.f, 8.f, 2.f};

// Vertical reach of the three bones, each of which adds its length times the cosine of its angle.
// With lengths 1, 1 and 0.5 the biped angles give 0.93 + 0.79 + 0.48, about 2.19, and the hind
// column about 2.45.
float ChainHeight(float a, float b, float c, LegAngles angles) {
    return a * std::cos(glm::radians(angles.thigh)) + b * std::cos(glm::radians(angles.shin)) +
           c * std::cos(glm::radians(angles.foot));
}

float ToeThickness(const CreatureTraits& traits) {
    return traits.legWidth * 0.35f;
}

// One leg: thigh node at `hip`, shin and foot below it, toes resting on the ground.
void AddLeg(ModelData& model, const CreatureTraits& traits, int parent, int leg, Vector3 hip, float a,
            float b, float c, LegAngles angles, float width) {
    const float side = (leg % 2 == 0) ? -1.f : 1.f;
    // Each node is the child of the one above and sits at the end of that bone, so a turn of the
    // thigh carries the shin and foot along.
    const int thigh = model.AddNode(CreatureRig::LegNode(leg, 0), parent, hip);
    const Vector3 knee = Down(angles.thigh) * a;
    const int shin = model.AddNode(CreatureRig::LegNode(leg, 1), thigh, knee);
    const Vector3 ankle = Down(angles.shin) * b;
    const int foot = model.AddNode(CreatureRig::LegNode(leg, 2), shin, ankle);
    const Vector3 ground = Down(angles.foot) * c;

    MeshBuilder thighMesh(model.MeshOf(thigh));
    thighMesh.Paint(traits.back, traits.belly);
    thighMesh.Segment({0.f, width * 0.3f, -width * 0.1f}, knee, width * 1.1f, width * 1.7f, width * 0.6f,
                      width * 0.7f);
    MeshBuilder shinMesh(model.MeshOf(shin));
    shinMesh.Paint(Mix(traits.back, traits.belly, 0.15f), traits.belly);
    shinMesh.Segment({0.f, 0.f, 0.f}, ankle, width * 0.6f, width * 0.7f, width * 0.42f, width * 0.45f);
    MeshBuilder footMesh(model.MeshOf(foot));
    footMesh.Paint(Mix(traits.back, traits.accent, 0.3f), traits.belly);
    footMesh.Segment({0.f, 0.f, 0.f}, ground + Vector3(0.f, width * 0.22f, 0.f), width * 0.42f, width * 0.45f,
                     width * 0.5f, width * 0.4f);
    // Half a thickness above the ground point, so that a part this thick centred on toeY rests on
    // the ground. The foot segment above ends higher, leaving the toes or the pad to form the
    // sole.
    const float toeY = ground.y + ToeThickness(traits) * 0.5f;
    if (traits.biped) {
        // Three forward toes, the inner one carrying a raised claw.
        for (int t = -1; t <= 1; ++t) {
            const Vector3 from{t * width * 0.12f, toeY, ground.z};
            const Vector3 to{t * width * 0.4f, toeY - ToeThickness(traits) * 0.2f,
                             ground.z + traits.toe * (t == 0 ? 1.f : 0.8f)};
            // The paint is set again in each round because the claw below changes it.
            footMesh.Paint(Mix(traits.back, traits.accent, 0.3f), traits.belly);
            footMesh.Segment(from, to, width * 0.2f, ToeThickness(traits), width * 0.12f,
                             ToeThickness(traits) * 0.6f);
            footMesh.Paint(kClaw);
            footMesh.Tube(to, to + Vector3(0.f, -ToeThickness(traits) * 0.2f, traits.toe * 0.25f),
                          width * 0.06f, 0.f, 4);
        }
        if (traits.extra == CreatureTraits::Extra::Crest) {
            const Vector3 base{-side * width * 0.2f, toeY + ToeThickness(traits),
                               ground.z + traits.toe * 0.1f};
            footMesh.Paint(kClaw);
            footMesh.Tube(base, base + Vector3(0.f, traits.toe * 0.35f, traits.toe * 0.3f), width * 0.1f, 0.f,
                          4);
        }
    } else {
        // A broad pad with blunt nails.
        footMesh.Paint(Mix(traits.back, traits.accent, 0.4f), traits.belly);
        footMesh.Box({0.f, toeY, ground.z + traits.toe * 0.3f},
                     {width * 0.75f, ToeThickness(traits), traits.toe});
        footMesh.Paint(traits.ivory);
        for (int t = -1; t <= 1; ++t)
            footMesh.Box({t * width * 0.22f, toeY, ground.z + traits.toe * 0.82f},
                         {width * 0.16f, ToeThickness(traits) * 0.8f, traits.toe * 0.18f});
    }
}

void AddTeeth(MeshBuilder& mesh, float y, float z0, float z1, float halfWidth, float size,
              bool pointingDown) {
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        // Each pair stands in the middle of one of five equal slots: between z0 = 0 and z1 = 1
        // they are at 0.1, 0.3, 0.5, 0.7 and 0.9.
        const float z = z0 + (z1 - z0) * (static_cast<float>(i) + 0.5f) / count;
        for (float side : {-1.f, 1.f}) {
            const Vector3 base{side * halfWidth, y, z};
            mesh.Tube(base, base + Vector3(0.f, pointingDown ? -size : size, 0.f), size * 0.35f, 0.f, 3);
        }
    }
}

}  // namespace

// Indices are not checked: leg must be 0 to 3 (left hind, right hind, left front, right front) and
// bone 0 to 2 from the top. The clips find the leg joints through this same table, so a rename
// here reaches both sides.
const char* CreatureRig::LegNode(int leg, int bone) {
    static constexpr std::array<std::array<const char*, 3>, 4> kNames{{{"LegL", "ShinL", "FootL"},
                                                                       {"LegR", "ShinR", "FootR"},
                                                                       {"ArmL", "ForearmL", "HandL"},
                                                                       {"ArmR", "ForearmR", "HandR"}}};
    return kNames[static_cast<size_t>(leg)][static_cast<size_t>(bone)];
}

// Must use the same angles as the hind legs in Build: the Body node stands at this height, and any
// difference would lift the feet or sink them. The clips also take their scale from it.
float CreatureRig::HipHeight(const CreatureTraits& traits) {
    return ChainHeight(traits.thigh, traits.shin, traits.foot, traits.biped ? kBipedLeg : kHindColumn);
}

// The front foot is 0.8 of the hind one, and Build passes the same factor to AddLeg; change both
// together.
float CreatureRig::ShoulderHeight(const CreatureTraits& traits) {
    return ChainHeight(traits.armThigh, traits.armShin, traits.foot * 0.8f, kFrontColumn);
}

ModelData CreatureRig::Build(const CreatureTraits& traits) {
    ModelData model;
    model.name = traits.file;
    model.material = "Hide";
    const int root = model.AddNode(traits.rootName, -1, {0.f, 0.f, 0.f});
    const int rig = model.AddNode("Rig", root, {0.f, 0.f, 0.f});
    const float hipY = HipHeight(traits);
    const int body = model.AddNode("Body", rig, {0.f, hipY, 0.f});

    // Torso from the hips forward to the chest; quadrupeds slope down to their shoulders.
    const float chestZ = traits.bodyLength;
    // Relative to the Body node. With shoulders at 1.6, hips at 2 and a body height of 1, a
    // quadruped's chest is at -0.4 + 0.3 = -0.1, a little below its hips, while a biped's is at
    // 0.15.
    const float chestY =
        traits.biped ? traits.bodyHeight * 0.15f : ShoulderHeight(traits) - hipY + traits.bodyHeight * 0.3f;
    const float rearZ = -traits.bodyHeight * 0.5f;
    const Vector3 rear{0.f, traits.bodyHeight * 0.1f, rearZ};
    const Vector3 mid{0.f, (chestY + rear.y) * 0.5f + (traits.biped ? 0.f : traits.bodyHeight * 0.15f),
                      chestZ * 0.45f};
    const Vector3 chest{0.f, chestY, chestZ};
    {
        MeshBuilder m(model.MeshOf(body));
        m.Paint(traits.back, traits.belly);
        const float w = traits.bodyWidth, h = traits.bodyHeight;
        m.Segment(rear, mid, w * 0.7f, h * 0.75f, w, h);
        m.Segment(mid, chest, w, h, w * 0.8f, h * 0.85f);
        // Darker bands across the back break up the silhouette the way real hides do.
        m.Paint(Mix(traits.back, traits.accent, 0.55f));
        // The bands sit at 0.12, 0.34, 0.56 and 0.78 along the back, and scale copies the taper of
        // the two torso segments: 0.75 at the rear, 1 at 0.45 and 0.85 at the chest. At 0.34 it is
        // about 0.94. If the segment sizes change, these numbers must follow, or the bands sink in
        // or float.
        for (int i = 0; i < 4; ++i) {
            const float t = 0.12f + 0.22f * static_cast<float>(i);
            const Vector3 spine =
                t < 0.45f ? rear + (mid - rear) * (t / 0.45f) : mid + (chest - mid) * ((t - 0.45f) / 0.55f);
            const float scale = t < 0.45f ? 0.75f + 0.25f * t / 0.45f : 1.f - 0.15f * (t - 0.45f) / 0.55f;
            m.Box(spine + Vector3(0.f, h * 0.5f * scale, 0.f),
                  {w * 0.8f * scale, h * 0.06f, traits.bodyLength * 0.06f});
        }
        if (traits.extra == CreatureTraits::Extra::Plates) {
            // Two staggered rows of plates over the back, tallest above the hips.
            m.Paint(traits.accent, Mix(traits.accent, traits.back, 0.4f));
            const int plates = 5;
            for (int i = 0; i < plates; ++i) {
                const float t = static_cast<float>(i) / (plates - 1);
                const Vector3 p = rear + (chest - rear) * (0.05f + 0.85f * t);
                // Largest near t = 0.3: the second plate (t = 0.25) is 0.73 of the body height and
                // the last one 0.505.
                const float size = traits.bodyHeight * (0.75f - 0.35f * std::abs(t - 0.3f));
                const float side = (i % 2 == 0) ? -1.f : 1.f;
                const std::vector<Vector2> diamond{
                    {0.f, 0.f}, {size * 0.5f, size * 0.45f}, {0.f, size}, {-size * 0.5f, size * 0.4f}};
                m.Slab(p + Vector3(side * w * 0.1f, h * 0.35f, 0.f), {0.f, 0.f, 1.f},
                       {side * 0.12f, 1.f, 0.f}, diamond, w * 0.07f);
            }
        }
    }

    // Neck and head.
    const Vector3 neckBase{0.f, chestY + traits.bodyHeight * 0.1f, chestZ};
    const int neck = model.AddNode("Neck", body, neckBase);
    // Zero points the neck straight ahead and 90 straight up; a rise of 30 and a length of 1 end
    // at (0, 0.5, 0.87). The Head node goes on that point.
    const float rise = glm::radians(traits.neckRise);
    const Vector3 neckEnd{0.f, std::sin(rise) * traits.neckLength, std::cos(rise) * traits.neckLength};
    {
        MeshBuilder m(model.MeshOf(neck));
        m.Paint(traits.back, traits.belly);
        m.Segment({0.f, -traits.neckWidth * 0.2f, -traits.neckWidth * 0.6f}, neckEnd, traits.neckWidth * 1.5f,
                  traits.neckWidth * 1.8f, traits.neckWidth, traits.neckWidth * 1.1f);
    }
    const int head = model.AddNode("Head", neck, neckEnd);
    const float hl = traits.headLength, hw = traits.headWidth, hh = traits.headHeight;
    {
        MeshBuilder m(model.MeshOf(head));
        m.Paint(traits.back, traits.belly);
        m.Segment({0.f, hh * 0.1f, -hl * 0.15f}, {0.f, hh * 0.05f, hl * 0.45f}, hw, hh, hw * 0.8f,
                  hh * 0.75f);
        m.Segment({0.f, hh * 0.05f, hl * 0.45f}, {0.f, -hh * 0.05f, hl}, hw * 0.8f, hh * 0.75f, hw * 0.5f,
                  hh * 0.45f);
        m.Paint(kEye);
        for (float side : {-1.f, 1.f})
            m.Box({side * hw * 0.45f, hh * 0.28f, hl * 0.12f}, {hw * 0.14f, hh * 0.16f, hl * 0.1f});
        m.Paint(traits.ivory);
        if (traits.biped)
            AddTeeth(m, -hh * 0.3f, hl * 0.35f, hl * 0.95f, hw * 0.26f, hh * 0.16f, true);
        switch (traits.extra) {
            case CreatureTraits::Extra::Crest: {
                m.Paint(traits.accent);
                for (int i = 0; i < 3; ++i) {
                    // With the shift added below, the three feathers stand at 0.15, 0.03 and -0.09
                    // of the head length, front to back.
                    const float z = -hl * 0.1f - static_cast<float>(i) * hl * 0.12f;
                    const std::vector<Vector2> feather{
                        {0.f, 0.f}, {-hl * 0.35f, hh * 0.55f}, {-hl * 0.15f, hh * 0.1f}};
                    m.Slab({0.f, hh * 0.5f, z + hl * 0.25f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, feather,
                           hw * 0.12f);
                }
                break;
            }
            case CreatureTraits::Extra::Brows:
                m.Paint(traits.accent);
                for (float side : {-1.f, 1.f})
                    m.Tube({side * hw * 0.35f, hh * 0.5f, hl * 0.08f},
                           {side * hw * 0.38f, hh * 0.75f, hl * 0.02f}, hw * 0.1f, 0.f, 4);
                break;
            case CreatureTraits::Extra::Frill: {
                // A wide shield swept back over the neck, two brow horns and a short nose horn.
                m.Paint(traits.accent, Mix(traits.accent, traits.back, 0.5f));
                std::vector<Vector2> shield;
                for (int i = 0; i <= 8; ++i) {
                    // Nine points on an arc from -95 to 95 degrees, 23.75 apart. The middle one,
                    // at 0, is the top at 1.8 times the head height, and the ends come down almost
                    // to the base.
                    const float a = glm::radians(-95.f + 190.f * static_cast<float>(i) / 8.f);
                    shield.push_back({std::sin(a) * hw * 1.5f, std::cos(a) * hh * 1.6f + hh * 0.2f});
                }
                m.Slab({0.f, hh * 0.35f, -hl * 0.2f}, {1.f, 0.f, 0.f},
                       glm::normalize(Vector3(0.f, 0.8f, -0.6f)), shield, hl * 0.06f);
                m.Paint(Mix(traits.accent, traits.ivory, 0.5f));
                for (int i = 0; i < 7; ++i) {
                    const float a = glm::radians(-80.f + 160.f * static_cast<float>(i) / 6.f);
                    // Repeats the shield's formula in the head's frame to set the studs on its
                    // rim. The origin, the tilted axis and the factors 1.5, 1.6 and 0.2 must stay
                    // equal to those of the slab.
                    const Vector3 rim =
                        Vector3(0.f, hh * 0.35f, -hl * 0.2f) + Vector3(std::sin(a) * hw * 1.5f, 0.f, 0.f) +
                        glm::normalize(Vector3(0.f, 0.8f, -0.6f)) * (std::cos(a) * hh * 1.6f + hh * 0.2f);
                    m.Blob(rim, Vector3(hw * 0.12f), 0.f, 7);
                }
                m.Paint(traits.ivory, Mix(traits.ivory, traits.accent, 0.3f));
                for (float side : {-1.f, 1.f})
                    m.Tube({side * hw * 0.3f, hh * 0.45f, hl * 0.15f},
                           {side * hw * 0.42f, hh * 1.1f, hl * 1.05f}, hw * 0.16f, 0.f, 5);
                m.Tube({0.f, hh * 0.2f, hl * 0.75f}, {0.f, hh * 0.6f, hl * 0.95f}, hw * 0.1f, 0.f, 5);
                m.Paint(Mix(traits.accent, kEye, 0.6f));
                m.Segment({0.f, -hh * 0.05f, hl * 0.9f}, {0.f, -hh * 0.25f, hl * 1.12f}, hw * 0.35f,
                          hh * 0.35f, hw * 0.1f, hh * 0.1f);
                break;
            }
            case CreatureTraits::Extra::Plates:
                m.Paint(Mix(traits.accent, kEye, 0.5f));
                m.Segment({0.f, -hh * 0.05f, hl * 0.9f}, {0.f, -hh * 0.15f, hl * 1.08f}, hw * 0.4f, hh * 0.3f,
                          hw * 0.15f, hh * 0.1f);
                break;
        }
    }
    // The jaw hangs from a hinge low at the back of the skull and its mesh runs forward, so a
    // positive x turn opens the mouth.
    const int jaw = model.AddNode("Jaw", head, {0.f, -hh * 0.3f, -hl * 0.05f});
    {
        MeshBuilder m(model.MeshOf(jaw));
        m.Paint(Mix(traits.back, traits.belly, 0.4f), traits.belly);
        m.Segment({0.f, 0.f, 0.f}, {0.f, -hh * 0.02f, hl * 0.88f}, hw * 0.8f, hh * 0.35f, hw * 0.4f,
                  hh * 0.2f);
        m.Paint(Mix(traits.accent, Vector3(0.6f, 0.2f, 0.2f), 0.6f));
        m.Box({0.f, hh * 0.18f, hl * 0.4f}, {hw * 0.45f, hh * 0.04f, hl * 0.6f});  // tongue
        m.Paint(traits.ivory);
        // Set slightly closer in than the upper row (0.22 against 0.26 of the head width), so the
        // lower teeth close inside it.
        if (traits.biped)
            AddTeeth(m, hh * 0.16f, hl * 0.35f, hl * 0.85f, hw * 0.22f, hh * 0.14f, false);
    }

    // Tail: a chain that tapers to a point, spiked at the end on the plated kind.
    int parent = body;
    Vector3 start{0.f, traits.bodyHeight * 0.12f, rearZ + traits.bodyHeight * 0.15f};
    const float segment = traits.tailLength / static_cast<float>(traits.tailSegments);
    for (int i = 0; i < traits.tailSegments; ++i) {
        // Numbered from 1 without gaps, as the clips stop searching at the first missing number.
        const int tail = model.AddNode("Tail" + std::to_string(i + 1), parent, start);
        // Angles do not add up along the chain, since the nodes are not rotated. With a droop of
        // 20 the first segment falls at 20 degrees and the rest at 10, so the tail levels out.
        const float droop = glm::radians(i == 0 ? traits.tailDroop : traits.tailDroop * 0.5f);
        const Vector3 end{0.f, -std::sin(droop) * segment, -std::cos(droop) * segment};
        const float t0 = static_cast<float>(i) / traits.tailSegments;
        const float t1 = static_cast<float>(i + 1) / traits.tailSegments;
        // The width falls in a straight line to 15 percent at the tip, and one segment's w1 is the
        // next one's w0, so the joints match. With four segments they start at 1, 0.79, 0.58 and
        // 0.36 of tailWidth.
        const float w0 = traits.tailWidth * (1.f - 0.85f * t0);
        const float w1 = traits.tailWidth * (1.f - 0.85f * t1);
        MeshBuilder m(model.MeshOf(tail));
        m.Paint(traits.back, traits.belly);
        const bool last = i == traits.tailSegments - 1;
        if (last)
            m.Tube({0.f, 0.f, segment * 0.05f}, end * 1.1f, w0 * 0.6f, 0.f, 4);
        else
            m.Segment({0.f, 0.f, segment * 0.05f}, end, w0, w0 * 1.2f, w1, w1 * 1.2f);
        if (traits.extra == CreatureTraits::Extra::Plates && i < 2) {
            m.Paint(traits.accent, Mix(traits.accent, traits.back, 0.4f));
            const float size = traits.bodyHeight * (0.5f - 0.15f * i);
            const std::vector<Vector2> diamond{
                {0.f, 0.f}, {size * 0.5f, size * 0.45f}, {0.f, size}, {-size * 0.5f, size * 0.4f}};
            // The left plate stands at 35 percent of the segment and the right at 65, which
            // carries on the staggered rows of the back.
            for (float side : {-1.f, 1.f})
                m.Slab(end * (0.35f + 0.3f * (side > 0.f ? 1.f : 0.f)) +
                           Vector3(side * w0 * 0.1f, w0 * 0.45f, 0.f),
                       {0.f, 0.f, 1.f}, {side * 0.12f, 1.f, 0.f}, diamond, traits.bodyWidth * 0.07f);
        }
        if (traits.extra == CreatureTraits::Extra::Plates && last) {
            m.Paint(traits.ivory);
            for (float side : {-1.f, 1.f})
                for (float along : {0.3f, 0.6f})
                    m.Tube(end * along,
                           end * along + Vector3(side * segment * 0.55f, segment * 0.35f, -segment * 0.1f),
                           w0 * 0.16f, 0.f, 4);
        }
        // The end point is in this segment's frame, which makes it the offset of the next node
        // from its parent.
        parent = tail;
        start = end;
    }

    // Legs: hind pair under the hips, then the front pair (arms on a biped).
    const float hipX = traits.hipSpread;
    const LegAngles hind = traits.biped ? kBipedLeg : kHindColumn;
    for (int leg = 0; leg < 2; ++leg)
        AddLeg(model, traits, body, leg, {(leg == 0 ? -hipX : hipX), 0.f, 0.f}, traits.thigh, traits.shin,
               traits.foot, hind, traits.legWidth);
    if (!traits.biped) {
        // AddLeg wants an offset from the Body node, which stands at hip height, so the hip height
        // is taken off.
        const float shoulderY = ShoulderHeight(traits) - hipY;
        for (int leg = 2; leg < 4; ++leg)
            AddLeg(model, traits, body, leg,
                   {(leg == 2 ? -traits.shoulderSpread : traits.shoulderSpread), shoulderY, chestZ * 0.92f},
                   traits.armThigh, traits.armShin, traits.foot * 0.8f, kFrontColumn, traits.legWidth * 0.9f);
    } else {
        // Short arms folded under the chest, clawed; the crested kind wears a fringe of feathers.
        for (int leg = 2; leg < 4; ++leg) {
            const float side = leg == 2 ? -1.f : 1.f;
            // A biped's arm is one node: elbow and hand are only points of its mesh, so the arm
            // moves as a whole and the clips find no lower bones.
            const int arm = model.AddNode(
                LegNode(leg, 0), body,
                {side * traits.bodyWidth * 0.42f, chestY - traits.bodyHeight * 0.15f, chestZ * 0.85f});
            const Vector3 elbow{0.f, -traits.armThigh * 0.8f, traits.armThigh * 0.4f};
            const Vector3 hand = elbow + Vector3(0.f, -traits.armShin * 0.3f, traits.armShin * 0.95f);
            MeshBuilder m(model.MeshOf(arm));
            m.Paint(traits.back, traits.belly);
            m.Segment({0.f, 0.f, 0.f}, elbow, traits.legWidth * 0.55f, traits.legWidth * 0.6f,
                      traits.legWidth * 0.35f, traits.legWidth * 0.35f);
            m.Segment(elbow, hand, traits.legWidth * 0.35f, traits.legWidth * 0.35f, traits.legWidth * 0.25f,
                      traits.legWidth * 0.25f);
            m.Paint(kClaw);
            for (float f : {-1.f, 1.f})
                m.Tube(hand,
                       hand + Vector3(f * traits.legWidth * 0.1f, -traits.armShin * 0.35f,
                                      traits.armShin * 0.15f),
                       traits.legWidth * 0.06f, 0.f, 3);
            if (traits.extra == CreatureTraits::Extra::Crest) {
                m.Paint(traits.accent);
                const std::vector<Vector2> fringe{{0.f, 0.f},
                                                  {traits.armThigh + traits.armShin, 0.f},
                                                  {traits.armShin * 0.4f, -traits.armThigh * 0.6f}};
                m.Slab({side * traits.legWidth * 0.1f, 0.f, 0.f}, glm::normalize(hand), {0.f, -1.f, 0.f},
                       fringe, 0.02f);
            }
        }
    }
    return model;
}

}  // namespace Assetgen
