/*
 * Builds the flyer in two stages: a tree of named nodes, each body part's mesh modelled around its
 * own joint, then clips sampled from functions that pose those joints at a time t. Wings and legs
 * are made by shared code run once per side, so their node indices are looked up by name before
 * the clips use them. A clip adds turns and shifts to a Pose through small shared helpers, with
 * Envelope shapes supplying the timing. Nodes must therefore exist before any clip is sampled, and
 * ClipSampler::Complete runs last, on the whole model.
 */
#include "tools/assetgen/FlyerModel.h"

#include <cmath>

#include "tools/assetgen/ClipSampler.h"
#include "tools/assetgen/Envelope.h"
#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

using Engine::Vector2;
using namespace Envelope;

const Vector3 kBack{0.46f, 0.38f, 0.52f};
const Vector3 kBelly{0.88f, 0.84f, 0.80f};
const Vector3 kMembrane{0.66f, 0.34f, 0.30f};
const Vector3 kCrest{0.90f, 0.32f, 0.12f};
const Vector3 kBeak{0.90f, 0.78f, 0.45f};
const Vector3 kEye{0.05f, 0.04f, 0.04f};

// Shared by the body's node, the leg lengths and the drop in "Death1", so changing it moves all
// three.
constexpr float kBodyY = 0.55f;
constexpr float kArm = 0.95f;
constexpr float kTip = 1.05f;

// `side` is -1 or 1 and multiplies x only, so one set of numbers gives both wings. The outer part
// is a child of the inner one and inherits its turn.
void Wing(ModelData& model, int body, float side) {
    const std::string suffix = side < 0.f ? "L" : "R";
    const int wing = model.AddNode("Wing" + suffix, body, {side * 0.16f, 0.08f, 0.22f});
    {
        // The builder lives in its own block, so it is gone before the next AddNode changes the
        // model. Build keeps to the same pattern.
        MeshBuilder m(model.MeshOf(wing));
        m.Paint(kBack, kBelly);
        m.Tube({0.f, 0.f, 0.f}, {side * kArm, 0.02f, 0.05f}, 0.06f, 0.04f, 5);
        m.Paint(kMembrane, Vector3(kMembrane) * 1.15f);
        // Outline points are (distance along the span, z). The membrane narrows from a depth of
        // 0.67 at the body to 0.30 at the wrist.
        const std::vector<Vector2> membrane{{0.f, 0.05f}, {kArm, 0.05f}, {kArm, -0.25f}, {0.f, -0.62f}};
        m.Slab({0.f, 0.f, 0.f}, {side, 0.f, 0.f}, {0.f, 0.f, 1.f}, membrane, 0.025f);
    }
    // Sits exactly at the end of the arm tube, so the wing folds at the wrist without a gap.
    const int tip = model.AddNode("WingTip" + suffix, wing, {side * kArm, 0.02f, 0.05f});
    MeshBuilder m(model.MeshOf(tip));
    m.Paint(kBack, kBelly);
    m.Tube({0.f, 0.f, 0.f}, {side * kTip, 0.f, -0.2f}, 0.04f, 0.f, 4);
    m.Paint(kMembrane, Vector3(kMembrane) * 1.15f);
    // The inner edge runs from z 0 to -0.3 here. With the node's own z of 0.05 that is 0.05 to
    // -0.25, the same as the outer edge of the arm's membrane, so both must change together.
    const std::vector<Vector2> membrane{{0.f, 0.f}, {kTip, -0.2f}, {0.f, -0.3f}};
    m.Slab({0.f, 0.f, 0.f}, {side, 0.f, 0.f}, {0.f, 0.f, 1.f}, membrane, 0.02f);
    // A small clawed hand at the wrist.
    m.Paint(kEye);
    m.Tube({0.f, 0.f, 0.03f}, {side * 0.04f, -0.02f, 0.14f}, 0.02f, 0.f, 3);
}

}  // namespace

ModelData FlyerModel::Build() {
    ModelData model;
    model.name = "pteranodon";
    model.material = "Hide";
    const int root = model.AddNode("Pteranodon", -1, {0.f, 0.f, 0.f});
    const int rig = model.AddNode("Rig", root, {0.f, 0.f, 0.f});
    const int body = model.AddNode("Body", rig, {0.f, kBodyY, 0.f});
    {
        MeshBuilder m(model.MeshOf(body));
        m.Paint(kBack, kBelly);
        m.Segment({0.f, 0.f, -0.35f}, {0.f, 0.02f, 0.05f}, 0.16f, 0.16f, 0.3f, 0.28f);
        // Starts with the centre and cross-section the first segment ended with, which keeps the
        // trunk free of a step.
        m.Segment({0.f, 0.02f, 0.05f}, {0.f, 0.06f, 0.35f}, 0.3f, 0.28f, 0.2f, 0.2f);
    }
    const int neck = model.AddNode("Neck", body, {0.f, 0.08f, 0.33f});
    {
        MeshBuilder m(model.MeshOf(neck));
        m.Paint(kBack, kBelly);
        m.Segment({0.f, 0.f, 0.f}, {0.f, 0.16f, 0.32f}, 0.12f, 0.12f, 0.08f, 0.09f);
    }
    // Placed at the end point of the neck's segment; the two must stay equal or the head comes
    // loose.
    const int head = model.AddNode("Head", neck, {0.f, 0.16f, 0.32f});
    {
        MeshBuilder m(model.MeshOf(head));
        m.Paint(kBack, kBelly);
        m.Segment({0.f, 0.02f, -0.08f}, {0.f, 0.f, 0.12f}, 0.12f, 0.12f, 0.09f, 0.08f);
        m.Paint(kBeak);
        m.Segment({0.f, 0.f, 0.12f}, {0.f, -0.03f, 0.62f}, 0.09f, 0.07f, 0.015f, 0.015f);
        m.Paint(kCrest, Vector3(kCrest) * 0.8f);
        // The slab's axes are z and then y, so these points read (forward, up): the crest starts
        // 0.08 ahead of its origin and sweeps 0.5 back.
        const std::vector<Vector2> crest{{0.08f, 0.f}, {-0.5f, 0.16f}, {-0.42f, 0.22f}, {0.02f, 0.08f}};
        m.Slab({0.f, 0.04f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, crest, 0.025f);
        m.Paint(kEye);
        for (float side : {-1.f, 1.f})
            m.Box({side * 0.055f, 0.04f, 0.02f}, {0.02f, 0.03f, 0.03f});
    }
    const int jaw = model.AddNode("Jaw", head, {0.f, -0.04f, 0.1f});
    {
        MeshBuilder m(model.MeshOf(jaw));
        m.Paint(kBeak, Vector3(kBeak) * 0.85f);
        // From the jaw's z of 0.1 this reaches 0.6, just short of the upper beak's end at 0.62.
        m.Segment({0.f, 0.f, 0.f}, {0.f, 0.f, 0.5f}, 0.08f, 0.04f, 0.012f, 0.012f);
    }
    const int tail = model.AddNode("Tail1", body, {0.f, 0.f, -0.34f});
    {
        MeshBuilder m(model.MeshOf(tail));
        m.Paint(kBack, kBelly);
        m.Tube({0.f, 0.f, 0.f}, {0.f, 0.02f, -0.22f}, 0.05f, 0.f, 4);
    }
    Wing(model, body, -1.f);
    Wing(model, body, 1.f);
    for (float side : {-1.f, 1.f}) {
        // Each leg is a single node with both bones and the foot in one mesh, so it turns only at
        // the hip.
        const int leg = model.AddNode(side < 0.f ? "LegL" : "LegR", body, {side * 0.09f, -0.08f, -0.22f});
        MeshBuilder m(model.MeshOf(leg));
        m.Paint(kBack, kBelly);
        m.Segment({0.f, 0.f, 0.f}, {0.f, -0.24f, 0.04f}, 0.06f, 0.08f, 0.04f, 0.04f);
        m.Segment({0.f, -0.24f, 0.04f}, {0.f, -kBodyY + 0.02f, -0.02f}, 0.04f, 0.04f, 0.03f, 0.03f);
        m.Paint(kEye);
        m.Box({0.f, -kBodyY + 0.015f, 0.04f}, {0.06f, 0.03f, 0.12f});
    }

    auto node = [&](const char* name) { return model.FindNode(name); };
    const int wingL = node("WingL"), wingR = node("WingR"), tipL = node("WingTipL"), tipR = node("WingTipR");
    const int legL = node("LegL"), legR = node("LegR");
    auto rotate = [](Pose& p, int n, Vector3 e) { p.euler[static_cast<size_t>(n)] += e; };
    // Both helpers add to the pose instead of assigning, so flap, airborne and a clip's own lines
    // can come in any order.
    auto move = [](Pose& p, int n, Vector3 d) { p.offset[static_cast<size_t>(n)] += d; };
    // Wings flap about the body's long axis; the left one mirrors the right.
    auto flap = [&](Pose& p, float up, float tipUp, float sweep) {
        // The sides take opposite signs because a positive turn about z lifts +x but lowers -x.
        // The tips turn on top of the wings: up 25 with tipUp -30 leaves a tip at -5 to the body.
        rotate(p, wingR, {0.f, sweep, up});
        rotate(p, wingL, {0.f, -sweep, -up});
        rotate(p, tipR, {0.f, 0.f, tipUp});
        rotate(p, tipL, {0.f, 0.f, -tipUp});
    };
    auto airborne = [&](Pose& p) {
        // A positive turn about x swings the hanging legs backwards, under the tail.
        rotate(p, legL, {70.f, 0.f, 0.f});
        rotate(p, legR, {70.f, 0.f, 0.f});
    };
    auto add = [&](const char* name, float length, bool loop, const ClipSampler::PoseFunction& f) {
        model.clips.push_back(ClipSampler::Sample(model, name, length, loop, 30.f, f));
    };
    add("Fly", 0.9f, true, [&](float t, Pose& p) {
        // The wave's period equals the clip's length, so the last moment matches the first and the
        // loop has no jump. The other looping clips do the same.
        const float w = Wave(t, 0.9f);
        // The tips' phase of -0.1 makes them trail the arms by 0.09 s, which makes the wing look
        // supple.
        flap(p, 32.f * w, 22.f * Wave(t, 0.9f, -0.1f), 6.f * Wave(t, 0.9f, 0.25f));
        // Opposite in sign to the flap: the body sinks as the wings rise and lifts on the
        // downstroke.
        move(p, body, {0.f, -0.06f * w, 0.f});
        rotate(p, body, {2.f * Wave(t, 0.9f, 0.25f), 0.f, 0.f});
        rotate(p, neck, {-2.f * Wave(t, 0.9f, 0.3f), 0.f, 0.f});
        rotate(p, tail, {4.f * w, 0.f, 0.f});
        airborne(p);
    });
    add("Run", 0.5f, true, [&](float t, Pose& p) {
        const float w = Wave(t, 0.5f);
        flap(p, 42.f * w, 30.f * Wave(t, 0.5f, -0.12f), 10.f * Wave(t, 0.5f, 0.25f));
        move(p, body, {0.f, -0.09f * w, 0.f});
        rotate(p, body, {12.f, 0.f, 0.f});
        // Neck and head undo the body's pitch: 12 - 10 - 4 = -2, so the head stays nearly level.
        rotate(p, neck, {-10.f, 0.f, 0.f});
        rotate(p, head, {-4.f, 0.f, 0.f});
        airborne(p);
    });
    add("Idle", 3.f, true, [&](float t, Pose& p) {
        const float w = Wave(t, 3.f);
        // Swings between 1 and 7, so the wings stay slightly raised through the glide.
        flap(p, 4.f + 3.f * w, 2.f * w, 0.f);
        rotate(p, body, {0.f, 0.f, 4.f * w});
        rotate(p, head, {0.f, 8.f * Wave(t, 3.f, 0.25f), 0.f});
        airborne(p);
    });
    add("Attack1", 1.f, false, [&](float t, Pose& p) {
        // Wind-up and strike overlap. At 0.25 s only the flare is full and the body pitches to
        // -20; at 0.45 s both are, giving -20 + 30 = 10. Both reach 0 at 0.9 s, so the clip ends
        // in the pose it began with.
        const float flare = Hold(t, 0.f, 0.25f, 0.55f, 0.9f);
        const float strike = Hold(t, 0.3f, 0.45f, 0.55f, 0.9f);
        // Closes from 0.4 to 0.5 s, so the beak snaps shut around the moment the strike peaks at
        // 0.45 s.
        const float open = Hold(t, 0.1f, 0.3f, 0.4f, 0.5f);
        flap(p, 45.f * flare - 10.f * strike, 10.f * flare, -15.f * flare);
        rotate(p, body, {-20.f * flare + 30.f * strike, 0.f, 0.f});
        rotate(p, neck, {-20.f * flare + 35.f * strike, 0.f, 0.f});
        rotate(p, jaw, {35.f * open, 0.f, 0.f});
        move(p, body, {0.f, 0.f, 0.3f * strike});
        airborne(p);
    });
    add("Hit1", 0.6f, false, [&](float t, Pose& p) {
        // Full by 0.06 s for a sharp jolt, held to 0.15 s, then eased back to exactly 0 at the
        // clip's end.
        const float e = Ramp(t, 0.f, 0.06f) * (1.f - Ramp(t, 0.15f, 0.6f));
        flap(p, 25.f * e, -30.f * e, 10.f * e);
        rotate(p, body, {-15.f * e, 0.f, 18.f * e});
        rotate(p, neck, {-20.f * e, 15.f * e, 0.f});
        rotate(p, jaw, {25.f * e, 0.f, 0.f});
        move(p, body, {0.f, 0.08f * e, -0.15f * e});
        airborne(p);
    });
    add("Death1", 1.4f, false, [&](float t, Pose& p) {
        // Neither ramp comes back down, so the pose reached at 1.1 s holds for the last 0.3 s and
        // the body stays down.
        const float fold = Ramp(t, 0.f, 0.6f);
        const float fall = Ramp(t, 0.2f, 1.1f);
        flap(p, 30.f * Bump(t, 0.f, 0.4f) - 10.f * fold, -60.f * fold, -30.f * fold);
        rotate(p, body, {25.f * fall, 0.f, 80.f * fall});
        rotate(p, neck, {30.f * fall, 0.f, -30.f * fall});
        rotate(p, jaw, {20.f * fall, 0.f, 0.f});
        // Lowers the body's node from 0.55 to 0.12, not to 0, since its mesh extends below the
        // node.
        move(p, body, {0.f, -(kBodyY - 0.12f) * fall, 0.f});
        rotate(p, legL, {30.f * fold, 0.f, 0.f});
        rotate(p, legR, {30.f * fold, 0.f, 0.f});
    });
    ClipSampler::Complete(model);
    return model;
}

}  // namespace Assetgen
