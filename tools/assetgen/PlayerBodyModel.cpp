#include "tools/assetgen/PlayerBodyModel.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/ClipSampler.h"
#include "tools/assetgen/Envelope.h"
#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

using namespace Envelope;

const Vector3 kTrousers{0.36f, 0.34f, 0.24f};
const Vector3 kShirt{0.28f, 0.32f, 0.22f};
const Vector3 kBelt{0.20f, 0.14f, 0.09f};
const Vector3 kBoot{0.17f, 0.12f, 0.08f};
const Vector3 kSoleColour{0.08f, 0.07f, 0.06f};
const Vector3 kBuckle{0.70f, 0.60f, 0.30f};

constexpr float kThigh = 0.44f;
constexpr float kShin = 0.42f;
constexpr float kHipDrop = 0.06f;  ///< Hip joints below the pelvis node.
constexpr float kSole = 0.065f;    ///< Ankle above the sole.
constexpr float kHipY = kHipDrop + kThigh + kShin + kSole;
// The hips sit just ahead of the eye's plumb line: the view looking down ends straight below the
// eye, so anything behind it never shows.
constexpr float kBack = 0.02f;

Vector3 Shade(Vector3 c, float f) {
    return c * f;
}

void Leg(ModelData& model, int hips, float side) {
    const std::string s = side < 0.f ? "L" : "R";
    const int thigh = model.AddNode("Thigh" + s, hips, {side * 0.1f, -kHipDrop, 0.05f});
    {
        MeshBuilder m(model.MeshOf(thigh));
        m.Paint(kTrousers, Shade(kTrousers, 0.75f));
        m.Segment({0.f, 0.04f, 0.f}, {0.f, -kThigh, 0.f}, 0.16f, 0.17f, 0.12f, 0.13f);
        m.Paint(Shade(kTrousers, 0.85f));
        m.Box({side * 0.075f, -0.2f, 0.01f}, {0.03f, 0.12f, 0.1f});  // thigh pocket
    }
    const int shin = model.AddNode("Shin" + s, thigh, {0.f, -kThigh, 0.f});
    {
        MeshBuilder m(model.MeshOf(shin));
        m.Paint(kTrousers, Shade(kTrousers, 0.75f));
        m.Segment({0.f, 0.02f, 0.f}, {0.f, -kShin + 0.14f, 0.f}, 0.12f, 0.13f, 0.1f, 0.11f);
        m.Paint(kBoot, Shade(kBoot, 0.7f));
        m.Segment({0.f, -kShin + 0.15f, 0.f}, {0.f, -kShin, 0.f}, 0.115f, 0.125f, 0.11f, 0.12f);
    }
    const int foot = model.AddNode("Foot" + s, shin, {0.f, -kShin, 0.f});
    MeshBuilder m(model.MeshOf(foot));
    m.Paint(kBoot, Shade(kBoot, 0.7f));
    m.Segment({0.f, -0.01f, -0.06f}, {0.f, -0.025f, 0.17f}, 0.11f, 0.09f, 0.1f, 0.06f);
    m.Paint(kSoleColour);
    m.Box({0.f, -kSole + 0.012f, 0.05f}, {0.115f, 0.024f, 0.28f});
}

}  // namespace

ModelData PlayerBodyModel::Build() {
    ModelData model;
    model.name = "player/body";
    model.material = "Cloth";
    const int root = model.AddNode("PlayerBody", -1, {0.f, 0.f, 0.f});
    const int hips = model.AddNode("Hips", root, {0.f, kHipY, kBack});
    {
        MeshBuilder m(model.MeshOf(hips));
        m.Paint(kTrousers, Shade(kTrousers, 0.75f));
        // Seat and belly kept back and slim, so the thighs show below the belt.
        m.Segment({0.f, -0.1f, 0.f}, {0.f, 0.08f, -0.03f}, 0.32f, 0.2f, 0.34f, 0.17f);
        m.Paint(kBelt);
        m.Box({0.f, 0.07f, -0.03f}, {0.35f, 0.05f, 0.18f});
        m.Paint(kBuckle);
        m.Box({0.f, 0.07f, 0.06f}, {0.06f, 0.04f, 0.015f});
    }
    const int torso = model.AddNode("Torso", hips, {0.f, 0.09f, -0.04f});
    {
        MeshBuilder m(model.MeshOf(torso));
        m.Paint(kShirt, Shade(kShirt, 0.7f));
        // Leaning back up to the collar, so its front runs under the eye and never shows a top.
        m.Segment({0.f, 0.f, 0.f}, {0.f, 0.4f, -0.14f}, 0.33f, 0.16f, 0.38f, 0.18f);
        m.Paint(Shade(kShirt, 0.8f));
        m.Segment({0.f, 0.02f, 0.08f}, {0.f, 0.34f, -0.03f}, 0.04f, 0.02f, 0.04f, 0.02f);  // button strip
    }
    Leg(model, hips, -1.f);
    Leg(model, hips, 1.f);

    auto node = [&](const char* name) { return static_cast<size_t>(model.FindNode(name)); };
    const size_t hipsN = node("Hips"), torsoN = node("Torso");
    const size_t thigh[2] = {node("ThighL"), node("ThighR")};
    const size_t shin[2] = {node("ShinL"), node("ShinR")};
    const size_t foot[2] = {node("FootL"), node("FootR")};
    // Positive x swings a hanging bone backwards; a bent knee is a forward thigh and a backward shin.
    auto bend = [&](Pose& p, int leg, float thighX, float shinX, float footX) {
        p.euler[thigh[leg]].x += thighX;
        p.euler[shin[leg]].x += shinX;
        p.euler[foot[leg]].x += footX;
    };
    // One stride of both legs: the leg swinging forward lifts its knee, the planted one is straight.
    auto stride = [&](Pose& p, float t, float period, float swing, float lift) {
        for (int leg = 0; leg < 2; ++leg) {
            const float phase = leg == 0 ? 0.f : 0.5f;
            const float w = Wave(t, period, phase);
            const float forward = std::max(0.f, Wave(t, period, phase + 0.25f));
            bend(p, leg, -swing * w - 0.3f * lift * forward, lift * forward, -0.3f * lift * forward);
        }
        p.offset[hipsN].y -= 0.025f * std::abs(Wave(t, period, 0.f));
    };
    // Legs scissoring sideways while the hips sway towards the step.
    auto sidestep = [&](Pose& p, float t, float period, float spread, float dir) {
        const float w = Wave(t, period);
        p.euler[thigh[0]].z += -spread * std::max(0.f, dir * w);
        p.euler[thigh[1]].z += spread * std::max(0.f, -dir * w);
        for (int leg = 0; leg < 2; ++leg) {
            const float lift = std::max(0.f, Wave(t, period, leg == 0 ? 0.f : 0.5f));
            bend(p, leg, -14.f * lift, 24.f * lift, -10.f * lift);
        }
        p.offset[hipsN].x += 0.03f * dir * w;
    };
    // Knees deep and the seat low and well back, so the crouched eye has the knees before it and the
    // chest behind it.
    auto crouched = [&](Pose& p) {
        for (int leg = 0; leg < 2; ++leg)
            bend(p, leg, -75.f, 115.f, -40.f);
        p.offset[hipsN] += Vector3(0.f, -0.42f, -0.32f);
        p.euler[torsoN].x += 10.f;
    };
    auto add = [&](const char* name, float length, const ClipSampler::PoseFunction& f) {
        model.clips.push_back(ClipSampler::Sample(model, name, length, true, 30.f, f));
    };
    add("idle", 3.f, [&](float t, Pose& p) {
        p.euler[torsoN].x += 1.5f * Wave(t, 3.f);
        p.offset[hipsN].y += 0.004f * Wave(t, 3.f, 0.25f);
    });
    add("walk", 0.9f, [&](float t, Pose& p) { stride(p, t, 0.9f, 26.f, 40.f); });
    add("run", 0.62f, [&](float t, Pose& p) {
        stride(p, t, 0.62f, 42.f, 75.f);
        p.euler[torsoN].x += 10.f;
    });
    add("strafeLeft", 0.8f, [&](float t, Pose& p) { sidestep(p, t, 0.8f, 16.f, -1.f); });
    add("strafeRight", 0.8f, [&](float t, Pose& p) { sidestep(p, t, 0.8f, 16.f, 1.f); });
    add("crouch", 3.f, [&](float t, Pose& p) {
        crouched(p);
        p.euler[torsoN].x += 1.f * Wave(t, 3.f);
    });
    add("crouchWalk", 1.1f, [&](float t, Pose& p) {
        crouched(p);
        for (int leg = 0; leg < 2; ++leg) {
            const float w = Wave(t, 1.1f, leg == 0 ? 0.f : 0.5f);
            bend(p, leg, -14.f * w, 10.f * std::max(0.f, w), 0.f);
        }
    });
    add("crouchStrafeLeft", 1.1f, [&](float t, Pose& p) {
        crouched(p);
        sidestep(p, t, 1.1f, 10.f, -1.f);
    });
    add("crouchStrafeRight", 1.1f, [&](float t, Pose& p) {
        crouched(p);
        sidestep(p, t, 1.1f, 10.f, 1.f);
    });
    add("falling", 1.2f, [&](float t, Pose& p) {
        for (int leg = 0; leg < 2; ++leg) {
            const float kick = 6.f * Wave(t, 1.2f, leg == 0 ? 0.f : 0.5f);
            bend(p, leg, -28.f + kick, 48.f, -18.f);
        }
        p.euler[torsoN].x += 6.f;
    });
    ClipSampler::Complete(model);
    return model;
}

}  // namespace Assetgen
