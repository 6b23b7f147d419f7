/*
 * Models the held weapons, their pickups, the projectiles and spent cases from simple solids, and
 * computes the weapon clips from formulas over time. A weapon builder calls Start for the root,
 * holder and gun nodes, hangs its parts under the gun and draws them, then adds hands and clips
 * for the held form. Clips come last because their pose functions address parts by node number.
 * All() runs each builder twice, held and as a pickup, and lays the pickup down by its holder
 * node. Coordinates put the muzzle towards +z, up at +y and the right hand at +x.
 */
#include "tools/assetgen/WeaponModels.h"

#include <cmath>
#include <functional>

#include "engine/math/Quat.h"
#include "tools/assetgen/ClipSampler.h"
#include "tools/assetgen/Envelope.h"
#include "tools/assetgen/MeshBuilder.h"

namespace Assetgen {

namespace {

using namespace Envelope;
using Engine::Vector2;

// Light enough to read under the level's ambient light: a darker gun shows as black blocks.
const Vector3 kSteel{0.42f, 0.44f, 0.47f};
const Vector3 kDarkSteel{0.27f, 0.28f, 0.3f};
const Vector3 kPolymer{0.31f, 0.31f, 0.33f};
const Vector3 kTan{0.62f, 0.53f, 0.38f};
const Vector3 kWood{0.56f, 0.35f, 0.18f};
const Vector3 kBrass{0.80f, 0.62f, 0.26f};
const Vector3 kSleeve{0.36f, 0.42f, 0.28f};
const Vector3 kCuff{0.3f, 0.34f, 0.24f};
const Vector3 kSkin{0.7f, 0.5f, 0.38f};
const Vector3 kBlade{0.72f, 0.74f, 0.76f};
const Vector3 kRed{0.70f, 0.14f, 0.10f};

Vector3 Shade(Vector3 c, float k) {
    return c * k;
}

// A model under construction with the node its parts hang from. gun stays -1 until Start has run,
// and -1 is also the parent Start gives the root, so Part has to wait for Start.
struct Weapon {
    ModelData model;
    int gun = -1;  ///< The node that recoils; parts hang under it.

    int Part(const std::string& name, Vector3 at) { return model.AddNode(name, gun, at); }
    MeshBuilder Mesh(int node) { return MeshBuilder(model.MeshOf(node)); }
};

// Root named as the game's weapon object, "Model" for the clip player, "Gun" for the recoiling body.
Weapon Start(const std::string& file, const std::string& rootName) {
    Weapon w;
    w.model.name = file;
    w.model.material = "Gunmetal";
    // The order matters: the root becomes node 0, the holder node 1 and the gun node 2, and
    // LayDown later picks the holder by its number.
    const int root = w.model.AddNode(rootName, -1, {0.f, 0.f, 0.f});
    const int holder = w.model.AddNode("Model", root, {0.f, 0.f, 0.f});
    w.gun = w.model.AddNode("Gun", holder, {0.f, 0.f, 0.f});
    return w;
}

// Bare hands and sleeves reaching in from below the camera.
void Hands(Weapon& w, Vector3 rightGrip, bool twoHanded, Vector3 leftGrip) {
    // The hands hang under the gun, so recoil and tilt carry them along, while a moving magazine,
    // slide or pump leaves them where they are.
    const int hands = w.Part("Hands", {0.f, 0.f, 0.f});
    MeshBuilder m = w.Mesh(hands);
    // side is 1 for the right arm and -1 for the left, which mirrors the sideways offsets. With
    // the pistol's right grip at (0, -0.03, -0.02) the wrist lands at (0.01, -0.08, -0.1) and the
    // elbow at (0.11, -0.26, -0.42): outward, down and behind the grip.
    auto arm = [&](Vector3 grip, float side) {
        const Vector3 wrist = grip + Vector3(side * 0.01f, -0.05f, -0.08f);
        const Vector3 elbow = wrist + Vector3(side * 0.1f, -0.18f, -0.32f);
        m.Paint(kSleeve, Shade(kSleeve, 0.7f));
        m.Segment(elbow, wrist + Vector3(0.f, -0.01f, -0.03f), 0.09f, 0.09f, 0.065f, 0.06f);
        m.Paint(kCuff);
        m.Segment(wrist + Vector3(0.f, -0.01f, -0.035f), wrist + Vector3(0.f, -0.005f, -0.02f), 0.07f, 0.065f,
                  0.06f, 0.055f);
        m.Paint(kSkin, Shade(kSkin, 0.85f));
        m.Segment(wrist + Vector3(0.f, -0.005f, -0.02f), wrist, 0.05f, 0.045f, 0.045f, 0.04f);
        m.Box(grip + Vector3(side * 0.02f, -0.02f, -0.02f), {0.05f, 0.07f, 0.06f});
        m.Box(grip + Vector3(-side * 0.005f, 0.005f, 0.015f), {0.06f, 0.025f, 0.03f});
    };
    arm(rightGrip, 1.f);
    if (twoHanded)
        arm(leftGrip, -1.f);
}

// Adds a node without a mesh, a bare position and direction. Angles are in degrees: the 90 about y
// given to a gun's ShellExit turns its forward axis from +z to the side.
void Empty(Weapon& w, const char* name, Vector3 at, Vector3 euler = Vector3(0.f)) {
    const int n = w.Part(name, at);
    w.model.nodes[static_cast<size_t>(n)].rotation = Engine::Quat::Euler(euler);
}

// Samples the pose function and stores the result in the model. Call it once all nodes exist,
// since the function indexes the pose by node number and the sampler is handed the model as it
// stands.
void Clip(Weapon& w, const char* name, float length, const ClipSampler::PoseFunction& f) {
    w.model.clips.push_back(ClipSampler::Sample(w.model, name, length, false, 30.f, f));
}

// Adds to what the pose already holds, so effects can stack on one node, such as tilt and knock on
// the gun in MagazineReload. n has to be a real node number: -1 would turn into a huge index.
void Rotate(Pose& p, int n, Vector3 e) {
    p.euler[static_cast<size_t>(n)] += e;
}
void Move(Pose& p, int n, Vector3 d) {
    p.offset[static_cast<size_t>(n)] += d;
}

// Kick back and up, then settle.
void Recoil(Pose& p, int gun, float t, float length, float kick) {
    // The first factor rises within 0.03 s and the second falls from 0.04 s to length, so the
    // product peaks between them and length has to exceed 0.04. A kick of 10 pitches the gun by 10
    // degrees at the peak and shifts it 0.04 up and 0.06 back.
    const float e = Ramp(t, 0.f, 0.03f) * (1.f - Ramp(t, 0.04f, length));
    Rotate(p, gun, {-kick * e, 0.f, 0.f});
    Move(p, gun, {0.f, 0.004f * kick * e, -0.006f * kick * e});
}

// Tilt the weapon to show its magazine well, drop the old magazine and seat a new one.
void MagazineReload(Pose& p, int gun, int mag, float t, float length, float dropBy) {
    // Times are fractions of the clip, so one motion serves both the 1.6 s pistol and the 2.2 s
    // rifle. For the pistol the tilt is complete at 0.4 s and held until 1.28 s, which covers the
    // whole exchange.
    const float tilt = Hold(t, 0.f, 0.25f * length, 0.8f * length, length);
    Rotate(p, gun, {-8.f * tilt, 12.f * tilt, 28.f * tilt});
    Move(p, gun, {0.f, -0.03f * tilt, 0.f});
    // One node plays both magazines: it drops away, waits, then comes back as the new one. In the
    // pistol's 1.6 s it falls from 0.32 to 0.56 s and returns from 0.72 to 0.992 s, when the knock
    // starts. A dropBy of 0.22 puts it 0.22 down and 0.044 back in between.
    const float out =
        Ramp(t, 0.2f * length, 0.35f * length) * (1.f - Ramp(t, 0.45f * length, 0.62f * length));
    Move(p, mag, {0.f, -dropBy * out, -0.2f * dropBy * out});
    // A knock as the magazine seats.
    Rotate(p, gun, {-3.f * Bump(t, 0.62f * length, 0.7f * length), 0.f, 0.f});
}

ModelData Knife(bool pickup) {
    Weapon w = Start(pickup ? "pickups/knife" : "weapons/knife", pickup ? "KnifePickup" : "Crowbar0");
    const int blade = w.Part("Blade", {0.f, 0.f, 0.f});
    MeshBuilder m = w.Mesh(blade);
    m.Paint(kPolymer);
    m.Segment({0.f, 0.f, -0.1f}, {0.f, 0.005f, 0.02f}, 0.028f, 0.032f, 0.03f, 0.034f);
    m.Paint(kDarkSteel);
    m.Box({0.f, 0.005f, 0.025f}, {0.04f, 0.05f, 0.012f});
    m.Paint(kBlade, Shade(kBlade, 0.8f));
    // Each pair is a distance along z and a height along y from the slab's origin. The outline
    // starts at 0.03, inside the guard that spans 0.019 to 0.031, so no gap shows, and its tip at
    // 0.2 is where the Muzzle node sits.
    const std::vector<Vector2> edge{
        {0.03f, 0.012f}, {0.16f, 0.014f}, {0.2f, 0.f}, {0.15f, -0.012f}, {0.03f, -0.014f}};
    m.Slab({0.f, 0.005f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, edge, 0.006f);
    Empty(w, "Muzzle", {0.f, 0.f, 0.2f});
    Empty(w, "ShellExit", {0.f, 0.f, 0.f});
    if (!pickup) {
        Hands(w, {0.f, -0.01f, -0.05f}, false, {});
        Clip(w, "Swing", 0.5f, [&](float t, Pose& p) {
            // The wind-up fades from 0.1 to 0.2 s while the slash is already rising, so one flows
            // into the other. At 0.1 s the turn is (-20, 35, -20), from 0.22 to 0.26 s it is (30,
            // -60, 35), and at 0.5 s the knife is back at rest.
            const float wind = Hold(t, 0.f, 0.1f, 0.1f, 0.2f);
            const float slash = Hold(t, 0.1f, 0.22f, 0.26f, 0.5f);
            Rotate(p, w.gun,
                   {-20.f * wind + 30.f * slash, 35.f * wind - 60.f * slash, -20.f * wind + 35.f * slash});
            Move(p, w.gun, {0.06f * wind - 0.12f * slash, 0.04f * wind - 0.03f * slash, 0.12f * slash});
        });
    }
    return w.model;
}

ModelData Pistol(bool pickup) {
    Weapon w = Start(pickup ? "pickups/pistol" : "weapons/pistol", pickup ? "PistolPickup" : "Pistol1");
    const int frame = w.Part("Frame", {0.f, 0.f, 0.f});
    {
        MeshBuilder m = w.Mesh(frame);
        m.Paint(kPolymer);
        m.Box({0.f, 0.022f, 0.055f}, {0.032f, 0.026f, 0.17f});
        m.Segment({0.f, 0.015f, 0.f}, {0.f, -0.09f, -0.025f}, 0.032f, 0.045f, 0.03f, 0.04f);
        m.Segment({0.f, 0.004f, 0.025f}, {0.f, -0.018f, 0.06f}, 0.01f, 0.006f, 0.01f, 0.006f);
        m.Paint(kDarkSteel);
        m.Box({0.f, 0.0f, 0.045f}, {0.006f, 0.02f, 0.006f});
    }
    const int slide = w.Part("Slide", {0.f, 0.05f, 0.06f});
    {
        MeshBuilder m = w.Mesh(slide);
        m.Paint(kSteel, kDarkSteel);
        m.Box({0.f, 0.f, 0.f}, {0.034f, 0.03f, 0.19f});
        m.Paint(kDarkSteel);
        m.Box({0.f, 0.018f, 0.085f}, {0.006f, 0.008f, 0.01f});
        m.Box({0.f, 0.018f, -0.085f}, {0.02f, 0.008f, 0.01f});
        m.Tube({0.f, -0.002f, 0.09f}, {0.f, -0.002f, 0.1f}, 0.008f, 0.008f, 6);
    }
    const int mag = w.Part("Magazine", {0.f, -0.05f, -0.012f});
    {
        MeshBuilder m = w.Mesh(mag);
        m.Paint(kDarkSteel);
        m.Segment({0.f, 0.04f, 0.01f}, {0.f, -0.048f, -0.012f}, 0.026f, 0.036f, 0.03f, 0.042f);
    }
    Empty(w, "Muzzle", {0.f, 0.048f, 0.165f});
    Empty(w, "ShellExit", {0.02f, 0.06f, 0.07f}, {0.f, 90.f, 0.f});
    if (!pickup) {
        Hands(w, {0.f, -0.03f, -0.02f}, true, {-0.02f, -0.05f, 0.0f});
        Clip(w, "Fire", 0.25f, [&](float t, Pose& p) {
            Recoil(p, w.gun, t, 0.25f, 10.f);
            Move(p, slide, {0.f, 0.f, -0.045f * Bump(t, 0.f, 0.12f)});
        });
        Clip(w, "Reload", 1.6f, [&](float t, Pose& p) {
            MagazineReload(p, w.gun, mag, t, 1.6f, 0.22f);
            // The slide is worked only after the magazine is in, at 0.992 s, and the knock is
            // over, at 1.12 s.
            Move(p, slide, {0.f, 0.f, -0.045f * Bump(t, 1.15f, 1.35f)});
        });
    }
    return w.model;
}

ModelData Rifle(bool pickup) {
    Weapon w = Start(pickup ? "pickups/assault_rifle" : "weapons/assault_rifle",
                     pickup ? "AssaultRiflePickup" : "AssaultRifle2");
    const int body = w.Part("Receiver", {0.f, 0.f, 0.f});
    {
        MeshBuilder m = w.Mesh(body);
        m.Paint(kPolymer);
        m.Box({0.f, 0.03f, 0.06f}, {0.05f, 0.06f, 0.32f});
        m.Segment({0.f, 0.01f, -0.01f}, {0.f, -0.09f, -0.04f}, 0.032f, 0.045f, 0.03f, 0.04f);  // grip
        m.Paint(kTan, Shade(kTan, 0.75f));
        m.Segment({0.f, 0.035f, -0.1f}, {0.f, 0.02f, -0.36f}, 0.045f, 0.055f, 0.04f, 0.11f);  // stock
        m.Box({0.f, 0.03f, 0.3f}, {0.056f, 0.056f, 0.2f});                                    // handguard
        m.Paint(kDarkSteel);
        m.Tube({0.f, 0.035f, 0.4f}, {0.f, 0.035f, 0.6f}, 0.011f, 0.011f, 6);
        m.Tube({0.f, 0.035f, 0.6f}, {0.f, 0.035f, 0.65f}, 0.017f, 0.017f, 6);
        m.Box({0.f, 0.07f, 0.1f}, {0.022f, 0.02f, 0.3f});  // rail
        // Rear sight: two ears with a notch the front post shows through.
        m.Box({0.f, 0.083f, 0.02f}, {0.035f, 0.016f, 0.05f});
        // The ears' inner edges lie at 0.012 - 0.0055 = 0.0065 on either side, a notch 0.013 wide
        // for the 0.004 wide front post. Their tops at 0.1075 are nearly level with the post's at
        // 0.108.
        for (float side : {-1.f, 1.f})
            m.Box({side * 0.012f, 0.099f, 0.01f}, {0.011f, 0.017f, 0.02f});
        m.Box({0.f, 0.077f, 0.55f}, {0.016f, 0.02f, 0.03f});  // front sight base
        m.Box({0.f, 0.097f, 0.55f}, {0.004f, 0.022f, 0.005f});
        m.Paint(kRed);
        m.Box({0.f, 0.105f, 0.553f}, {0.0045f, 0.004f, 0.002f});
    }
    const int bolt = w.Part("Bolt", {0.026f, 0.045f, 0.08f});
    {
        MeshBuilder m = w.Mesh(bolt);
        m.Paint(kSteel);
        m.Box({0.f, 0.f, 0.f}, {0.006f, 0.014f, 0.06f});
    }
    const int mag = w.Part("Magazine", {0.f, -0.01f, 0.12f});
    {
        MeshBuilder m = w.Mesh(mag);
        m.Paint(kTan, Shade(kTan, 0.75f));
        m.Segment({0.f, 0.03f, 0.f}, {0.f, -0.07f, 0.02f}, 0.028f, 0.07f, 0.028f, 0.07f);
        m.Segment({0.f, -0.07f, 0.02f}, {0.f, -0.15f, 0.06f}, 0.028f, 0.07f, 0.028f, 0.065f);
    }
    Empty(w, "Muzzle", {0.f, 0.035f, 0.66f});
    Empty(w, "ShellExit", {0.03f, 0.045f, 0.08f}, {0.f, 90.f, 0.f});
    if (!pickup) {
        Hands(w, {0.f, -0.03f, -0.03f}, true, {-0.01f, 0.f, 0.3f});
        Clip(w, "Fire", 0.12f, [&](float t, Pose& p) {
            Recoil(p, w.gun, t, 0.12f, 5.f);
            Move(p, bolt, {0.f, 0.f, -0.05f * Bump(t, 0.f, 0.08f)});
        });
        Clip(w, "Reload", 2.2f, [&](float t, Pose& p) {
            MagazineReload(p, w.gun, mag, t, 2.2f, 0.35f);
            Move(p, bolt, {0.f, 0.f, -0.06f * Bump(t, 1.6f, 1.85f)});
        });
    }
    return w.model;
}

ModelData Shotgun(bool pickup) {
    Weapon w = Start(pickup ? "pickups/shotgun" : "weapons/shotgun", pickup ? "ShotgunPickup" : "Shotgun3");
    const int body = w.Part("Receiver", {0.f, 0.f, 0.f});
    {
        MeshBuilder m = w.Mesh(body);
        m.Paint(kSteel, kDarkSteel);
        m.Box({0.f, 0.03f, 0.04f}, {0.05f, 0.06f, 0.2f});
        m.Paint(kDarkSteel);
        m.Tube({0.f, 0.05f, 0.14f}, {0.f, 0.05f, 0.72f}, 0.016f, 0.016f, 8);
        m.Tube({0.f, 0.018f, 0.14f}, {0.f, 0.018f, 0.6f}, 0.013f, 0.013f, 8);
        m.Box({0.f, 0.068f, 0.7f}, {0.006f, 0.008f, 0.01f});
        m.Paint(kWood, Shade(kWood, 0.7f));
        m.Segment({0.f, 0.03f, -0.06f}, {0.f, -0.03f, -0.42f}, 0.042f, 0.06f, 0.045f, 0.13f);
        m.Segment({0.f, 0.01f, -0.04f}, {0.f, -0.07f, -0.09f}, 0.03f, 0.04f, 0.032f, 0.045f);
    }
    // The pump's box wraps the lower tube. Its 0.09 stroke brings the rear end from z 0.26 to
    // 0.17, which still clears the receiver's front at 0.14.
    const int pump = w.Part("Pump", {0.f, 0.016f, 0.34f});
    {
        MeshBuilder m = w.Mesh(pump);
        m.Paint(kWood, Shade(kWood, 0.7f));
        m.Box({0.f, 0.f, 0.f}, {0.046f, 0.04f, 0.16f});
    }
    const int shell = w.Part("LoadShell", {0.f, 0.03f, 0.04f});  // Hidden inside the receiver at rest.
    {
        MeshBuilder m = w.Mesh(shell);
        m.Paint(kRed);
        m.Tube({0.f, 0.f, -0.03f}, {0.f, 0.f, 0.04f}, 0.011f, 0.011f, 6);
        m.Paint(kBrass);
        m.Tube({0.f, 0.f, -0.04f}, {0.f, 0.f, -0.03f}, 0.012f, 0.012f, 6);
    }
    Empty(w, "Muzzle", {0.f, 0.05f, 0.73f});
    Empty(w, "ShellExit", {0.03f, 0.04f, 0.05f}, {0.f, 90.f, 0.f});
    if (!pickup) {
        Hands(w, {0.f, -0.03f, -0.07f}, true, {-0.01f, -0.005f, 0.34f});
        Clip(w, "Fire", 0.9f, [&](float t, Pose& p) {
            Recoil(p, w.gun, t, 0.4f, 16.f);
            const float pumpBack = Hold(t, 0.4f, 0.55f, 0.6f, 0.75f);
            Move(p, pump, {0.f, 0.f, -0.09f * pumpBack});
            Rotate(p, w.gun, {0.f, 0.f, 6.f * pumpBack});
        });
        Clip(w, "Reload", 2.f, [&](float t, Pose& p) {
            const float tilt = Hold(t, 0.f, 0.3f, 1.6f, 1.9f);
            Rotate(p, w.gun, {-10.f * tilt, -10.f * tilt, -30.f * tilt});
            for (int i = 0; i < 3; ++i) {
                // Shells start at 0.4, 0.78 and 1.16 s. That spacing exceeds the 0.2 s a shell
                // takes, so one node can play all three; outside its window it has no offset and
                // is hidden again. The last nudge ends at 1.46 s, before the tilt lets go at 1.6
                // s.
                const float s = 0.4f + 0.38f * static_cast<float>(i);
                // Each shell rises from below into the loading port, with a push of the thumb.
                if (t > s && t < s + 0.2f)
                    Move(p, shell, {0.f, -0.2f * (1.f - Ramp(t, s, s + 0.2f)), 0.f});
                Rotate(p, w.gun, {-2.f * Bump(t, s + 0.15f, s + 0.3f), 0.f, 0.f});
            }
            Move(p, pump, {0.f, 0.f, -0.09f * Hold(t, 1.6f, 1.72f, 1.76f, 1.9f)});
        });
    }
    return w.model;
}

ModelData Crossbow(bool pickup) {
    Weapon w =
        Start(pickup ? "pickups/crossbow" : "weapons/crossbow", pickup ? "CrossbowPickup" : "Corossbow6");
    const int body = w.Part("Stock", {0.f, 0.f, 0.f});
    {
        MeshBuilder m = w.Mesh(body);
        m.Paint(kWood, Shade(kWood, 0.7f));
        m.Segment({0.f, 0.03f, -0.36f}, {0.f, 0.04f, 0.42f}, 0.05f, 0.09f, 0.04f, 0.04f);
        m.Segment({0.f, 0.01f, -0.04f}, {0.f, -0.08f, -0.08f}, 0.03f, 0.04f, 0.032f, 0.045f);
        m.Paint(kDarkSteel);
        m.Box({0.f, 0.065f, 0.05f}, {0.02f, 0.012f, 0.7f});                   // rail
        m.Tube({0.f, 0.11f, -0.06f}, {0.f, 0.11f, 0.1f}, 0.018f, 0.018f, 6);  // scope
        m.Box({0.f, 0.085f, 0.02f}, {0.01f, 0.03f, 0.02f});
        m.Box({0.f, 0.04f, 0.42f}, {0.12f, 0.04f, 0.04f});  // riser
    }
    // The limbs start inside the riser, which reaches x 0.06 on either side. Their tips lie at x
    // 0.33, y 0.045, z 0.34, exactly where the string's ends are drawn, so a change to either
    // shape has to be matched in the other.
    for (float side : {-1.f, 1.f}) {
        const int limb = w.Part(side < 0.f ? "LimbL" : "LimbR", {side * 0.05f, 0.045f, 0.42f});
        MeshBuilder m = w.Mesh(limb);
        m.Paint(kPolymer);
        m.Segment({0.f, 0.f, 0.f}, {side * 0.28f, 0.f, -0.08f}, 0.03f, 0.035f, 0.02f, 0.02f);
    }
    const int string = w.Part("String", {0.f, 0.07f, 0.1f});
    {
        MeshBuilder m = w.Mesh(string);
        m.Paint({0.85f, 0.82f, 0.72f});
        for (float side : {-1.f, 1.f})
            m.Segment({0.f, 0.f, 0.f}, {side * 0.33f, -0.025f, 0.24f}, 0.006f, 0.006f, 0.006f, 0.006f);
    }
    const int bolt = w.Part("Bolt", {0.f, 0.08f, 0.1f});
    {
        MeshBuilder m = w.Mesh(bolt);
        m.Paint({0.55f, 0.42f, 0.25f});
        m.Tube({0.f, 0.f, 0.f}, {0.f, 0.f, 0.38f}, 0.006f, 0.006f, 4);
        m.Paint(kSteel);
        m.Tube({0.f, 0.f, 0.38f}, {0.f, 0.f, 0.43f}, 0.012f, 0.f, 4);
        m.Paint(kRed);
        m.Slab({0.f, 0.f, 0.03f}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, {{0.f, 0.f}, {0.06f, 0.f}, {0.f, 0.02f}},
               0.003f);
    }
    Empty(w, "Muzzle", {0.f, 0.08f, 0.52f});
    Empty(w, "ShellExit", {0.f, 0.05f, 0.1f}, {0.f, 90.f, 0.f});
    if (!pickup) {
        Hands(w, {0.f, -0.03f, -0.06f}, true, {0.f, -0.005f, 0.25f});
        Clip(w, "Fire", 0.5f, [&](float t, Pose& p) {
            Recoil(p, w.gun, t, 0.4f, 7.f);
            // The rest pose is the loaded one, with the string drawn back to the bolt's tail at z
            // 0.1. snap reaches 1 at 0.03 s and stays there, so the clip ends with the string 0.22
            // forward, the place where Reload picks it up.
            const float snap = Ramp(t, 0.f, 0.03f);
            Move(p, string, {0.f, 0.f, 0.22f * snap});
            Move(p, bolt, {0.f, -0.3f * snap, 0.6f * snap});
            // The loop that made the limbs did not keep their numbers, so they are looked up by
            // name, which has to match the names given there.
            const int limbL = w.model.FindNode("LimbL"), limbR = w.model.FindNode("LimbR");
            const float flex = 10.f * (1.f - snap) + 4.f * Bump(t, 0.03f, 0.2f);
            Rotate(p, limbL, {0.f, -flex, 0.f});
            Rotate(p, limbR, {0.f, flex, 0.f});
        });
        Clip(w, "Reload", 1.8f, [&](float t, Pose& p) {
            const float tilt = Hold(t, 0.f, 0.3f, 1.4f, 1.7f);
            Rotate(p, w.gun, {18.f * tilt, 0.f, 10.f * tilt});
            // The string starts forward (just shot) and is drawn back; a new bolt drops in on the rail.
            const float draw = Ramp(t, 0.35f, 1.f);
            Move(p, string, {0.f, 0.f, 0.22f * (1.f - draw)});
            // The bolt waits 0.2 above and 0.1 behind its place until the string is fully drawn at
            // 1 s, then settles by 1.35 s. Both offsets end at zero, the loaded rest pose.
            const float load = Ramp(t, 1.f, 1.35f);
            Move(p, bolt, {0.f, 0.2f * (1.f - load), -0.1f * (1.f - load)});
        });
    }
    return w.model;
}

// A pickup rests on its side on the ground, or flat (roll 0) when it is wider than it is tall.
ModelData LayDown(ModelData model, float height, float roll) {
    // Turns the holder and not the root, so the root keeps its own position and rotation. Index 1
    // is right only for models begun by Start.
    NodeData& holder = model.nodes[1];
    holder.rotation = Engine::Quat::Euler(0.f, 0.f, roll);
    holder.translation = {0.f, height, 0.f};
    return model;
}

ModelData Projectile(const std::string& file, const std::string& rootName,
                     const std::function<void(MeshBuilder&)>& draw) {
    ModelData model;
    model.name = file;
    model.material = "Gunmetal";
    const int root = model.AddNode(rootName, -1, {0.f, 0.f, 0.f});
    const int shape = model.AddNode("Shape", root, {0.f, 0.f, 0.f});
    MeshBuilder m(model.MeshOf(shape));
    draw(m);
    return model;
}

}  // namespace

std::vector<ModelData> WeaponModels::All() {
    std::vector<ModelData> all;
    using Build = ModelData (*)(bool);
    // height lifts the pickup so its lowest side does not sink into the ground. Rolled by 90
    // degrees a weapon rests on its width: the knife's guard is 0.04 wide, so 0.02 sets it right
    // on y = 0. The crossbow keeps its grip down, and 0.09 lifts the grip's end from -0.08 to
    // 0.01.
    struct Resting {
        Build build;
        float height, roll;
    };
    // The crossbow lies flat on its grip and prod; on its side a limb would stick into the ground.
    const Resting weapons[] = {{Knife, 0.02f, 90.f},
                               {Pistol, 0.02f, 90.f},
                               {Crossbow, 0.09f, 0.f},
                               {Rifle, 0.03f, 90.f},
                               {Shotgun, 0.03f, 90.f}};
    for (const Resting& w : weapons)
        all.push_back(w.build(false));
    for (const Resting& w : weapons)
        all.push_back(LayDown(w.build(true), w.height, w.roll));
    all.push_back(Projectile("projectiles/bullet", "Bullet", [](MeshBuilder& m) {
        m.Paint({1.f, 0.85f, 0.35f});
        m.Tube({0.f, 0.f, -0.12f}, {0.f, 0.f, 0.f}, 0.004f, 0.006f, 5);
        m.Paint(kBrass);
        m.Tube({0.f, 0.f, 0.f}, {0.f, 0.f, 0.02f}, 0.006f, 0.f, 5);
    }));
    all.push_back(Projectile("projectiles/pellet", "Pellet", [](MeshBuilder& m) {
        m.Paint({0.55f, 0.55f, 0.58f});
        m.Blob({0.f, 0.f, 0.f}, Vector3(0.006f), 0.f, 3);
    }));
    all.push_back(Projectile("projectiles/arrow", "ArrowSimple", [](MeshBuilder& m) {
        m.Paint({0.55f, 0.42f, 0.25f});
        m.Tube({0.f, 0.f, -0.4f}, {0.f, 0.f, 0.f}, 0.007f, 0.007f, 5);
        m.Paint(kSteel);
        m.Tube({0.f, 0.f, 0.f}, {0.f, 0.f, 0.06f}, 0.016f, 0.f, 4);
        m.Paint(kRed);
        for (int i = 0; i < 3; ++i) {
            // The vanes stand at 0, 120 and 240 degrees around the shaft. The direction (cos, sin,
            // 0) is at right angles to z, so each points straight out, the second along about
            // (-0.5, 0.87, 0).
            const float a = glm::radians(120.f * static_cast<float>(i));
            m.Slab({0.f, 0.f, -0.36f}, {0.f, 0.f, 1.f}, {std::cos(a), std::sin(a), 0.f},
                   {{0.f, 0.f}, {0.08f, 0.f}, {0.f, 0.025f}}, 0.003f);
        }
    }));
    all.push_back(Projectile("projectiles/shell", "Shell", [](MeshBuilder& m) {
        m.Paint(kBrass, Shade(kBrass, 0.7f));
        m.Tube({0.f, 0.f, -0.022f}, {0.f, 0.f, 0.018f}, 0.0055f, 0.0055f, 6);
        m.Tube({0.f, 0.f, 0.018f}, {0.f, 0.f, 0.026f}, 0.0055f, 0.0035f, 6);
    }));
    all.push_back(Projectile("projectiles/shotgun_shell", "ShotgunShell", [](MeshBuilder& m) {
        m.Paint(kRed, Shade(kRed, 0.7f));
        m.Tube({0.f, 0.f, -0.025f}, {0.f, 0.f, 0.04f}, 0.011f, 0.011f, 6);
        m.Paint(kBrass);
        m.Tube({0.f, 0.f, -0.035f}, {0.f, 0.f, -0.025f}, 0.012f, 0.012f, 6);
    }));
    return all;
}

}  // namespace Assetgen
