/*
 * Builds a creature's animation clips from formulas. The joints are found by name once, and each
 * motion is a function of time that adds angles and offsets to a Pose, so motions can be layered,
 * as Look does with Idle. A missing joint is ignored, which lets the same motions serve bipeds and
 * quadrupeds. Add chooses clip names and lengths for the animal's clip set, has ClipSampler key
 * each motion, and completes the model once its clips are in place. Apart from the gaits, times
 * are multiples of u, which grows with the animal's size.
 */
#include "tools/assetgen/CreatureClips.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/assetgen/ClipSampler.h"
#include "tools/assetgen/CreatureRig.h"
#include "tools/assetgen/Envelope.h"

namespace Assetgen {

namespace {

using namespace Envelope;

constexpr float kSamplesPerSecond = 24.f;

// Node indices of the joints the clips move; -1 where the animal has no such joint.
struct Joints {
    int body, neck, head, jaw;
    std::vector<int> tail;
    // First index: 0 left hind, 1 right hind, 2 left front, 3 right front, so even means left and
    // below 2 means hind. Second index: 0 the upper bone, 1 the middle, 2 the lowest. On a biped
    // the front pair is the arms, which have an upper node only.
    std::array<std::array<int, 3>, 4> legs;

    explicit Joints(const ModelData& model) {
        body = model.FindNode("Body");
        neck = model.FindNode("Neck");
        head = model.FindNode("Head");
        jaw = model.FindNode("Jaw");
        // Stops at the first missing number, so a gap in the numbering would leave the rest of the
        // tail stiff.
        for (int i = 1; model.FindNode("Tail" + std::to_string(i)) >= 0; ++i)
            tail.push_back(model.FindNode("Tail" + std::to_string(i)));
        for (int leg = 0; leg < 4; ++leg)
            for (int bone = 0; bone < 3; ++bone)
                legs[static_cast<size_t>(leg)][static_cast<size_t>(bone)] =
                    model.FindNode(CreatureRig::LegNode(leg, bone));
    }
};

// Adds to what earlier calls left instead of replacing it, so a motion may touch a joint more than
// once. Positive x tips a part that points forward down and swings a hanging leg back.
void Rotate(Pose& pose, int node, Vector3 degrees) {
    if (node >= 0)
        pose.euler[static_cast<size_t>(node)] += degrees;
}

void Move(Pose& pose, int node, Vector3 metres) {
    if (node >= 0)
        pose.offset[static_cast<size_t>(node)] += metres;
}

class Animator {
public:
    // The member order matters: slow is computed from hip, so hip must be declared before it. A
    // hip height of 1 m gives 1 and 2.25 m gives 1.5, which stretches a bite from 1 s to 1.5 s.
    // The traits are held by reference and must outlive the animator.
    Animator(const ModelData& model, const CreatureTraits& traits)
        : j(model), s(traits), hip(CreatureRig::HipHeight(traits)), slow(std::sqrt(hip / 1.f)) {}

    // Every wave is given the same length, which must be the clip's own for the loop to close. The
    // last argument shifts one joint's wave against another's, so that they do not all move in
    // step.
    void Idle(float t, float length, Pose& p) const {
        const float breath = Wave(t, length);
        Move(p, j.body, {0.f, 0.012f * hip * breath, 0.f});
        Rotate(p, j.body, {-0.8f * breath, 0.f, 0.f});
        Rotate(p, j.neck, {3.f * Wave(t, length, 0.2f), 0.f, 0.f});
        Rotate(p, j.head, {-2.f * Wave(t, length, 0.25f), 0.f, 0.f});
        Rotate(p, j.jaw, {3.f + 3.f * Wave(t, length, 0.5f), 0.f, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(
                p, j.tail[i],
                {1.5f * Wave(t, length, 0.3f), 4.f * Wave(t, length, -0.12f * static_cast<float>(i)), 0.f});
        Rotate(p, j.legs[2][0], {-4.f * breath, 0.f, 0.f});
    }

    // Walk and run: legs swing in their gait order, the body dips and rocks, the tail waves behind.
    void Gait(float t, float period, float swing, bool run, Pose& p) const {
        // Counts strides: Add makes the clip one period long, so phase runs from 0 to 1 and theta
        // over one full turn. Each term below repeats after a whole turn; a new term that did not
        // would make the loop jump.
        const float phase = t / period;
        // Biped legs alternate; quadrupeds walk hind-left, fore-left, hind-right, fore-right, and trot
        // diagonals.
        const std::array<float, 4> offsets = s.biped ? std::array<float, 4>{0.f, 0.5f, 0.f, 0.5f}
                                                     : (run ? std::array<float, 4>{0.f, 0.5f, 0.5f, 0.f}
                                                            : std::array<float, 4>{0.f, 0.5f, 0.25f, 0.75f});
        const float knee = run ? 55.f : 35.f;
        for (int leg = 0; leg < (s.biped ? 2 : 4); ++leg) {
            const auto& bones = j.legs[static_cast<size_t>(leg)];
            const float theta = kTau * (phase + offsets[static_cast<size_t>(leg)]);
            // Above zero only while the leg swings forward, so the foot is raised then and the leg
            // keeps its rest bend while it pushes back. At theta = pi the lift is 1, and a running
            // hind leg has its shin turned by 55 and its foot by -77 degrees.
            const float lift = std::max(0.f, -std::cos(theta));
            Rotate(p, bones[0], {swing * std::sin(theta), 0.f, 0.f});
            if (leg < 2) {
                Rotate(p, bones[1], {knee * lift, 0.f, 0.f});
                Rotate(p, bones[2], {-knee * 1.4f * lift, 0.f, 0.f});
            } else {
                Rotate(p, bones[1], {-knee * 1.2f * lift, 0.f, 0.f});
                Rotate(p, bones[2], {knee * 0.9f * lift, 0.f, 0.f});
            }
        }
        const float theta = kTau * phase;
        const float legLength = s.thigh + s.shin + s.foot;
        // Height a straight leg loses when it swings out by this angle, taken at 80 percent. For a
        // 2 m leg and a 30 degree swing that is 2 * 0.134 * 0.8, about 0.21 m. The body sinks by
        // it when the legs are furthest apart, twice a stride, so the feet stay near the ground.
        const float dip = legLength * (1.f - std::cos(glm::radians(swing))) * 0.8f;
        Move(p, j.body,
             {0.f, -dip * std::abs(std::sin(theta)) + (run ? dip * 0.6f * std::abs(std::cos(theta)) : 0.f),
              0.f});
        // Terms in 2 * theta repeat with each step, those in theta once a stride. The neck's yaw
        // is the opposite of the body's, which keeps the head pointing ahead.
        Rotate(p, j.body,
               {(run ? 7.f : 1.f) + 2.f * std::sin(2.f * theta + 0.6f), 3.f * std::sin(theta),
                (s.biped ? 4.f : 2.f) * std::sin(theta)});
        Rotate(p, j.neck,
               {(run ? -6.f : 0.f) - 3.f * std::sin(2.f * theta + 1.2f), -3.f * std::sin(theta), 0.f});
        Rotate(p, j.head,
               {(run ? -3.f : 0.f) + 2.f * std::sin(2.f * theta + 1.6f), -2.f * std::sin(theta), 0.f});
        Rotate(p, j.jaw, {run ? 12.f + 4.f * std::sin(2.f * theta) : 2.f, 0.f, 0.f});
        // Each joint lags the one before it by 0.7 radians in its sway, so the movement runs down
        // the tail like a wave.
        for (size_t i = 0; i < j.tail.size(); ++i) {
            const float k = static_cast<float>(i + 1);
            Rotate(p, j.tail[i],
                   {(run ? -3.f : 0.f) + 2.f * std::sin(2.f * theta - 0.5f * k),
                    (run ? 5.f : 7.f) * std::sin(theta - 0.7f * k), 0.f});
        }
        // Arms swing against the leg on their own side at 30 percent of its angle, and a run holds
        // them 20 degrees further forward.
        if (s.biped) {
            Rotate(p, j.legs[2][0], {-swing * 0.3f * std::sin(theta) - (run ? 20.f : 0.f), 0.f, 0.f});
            Rotate(p, j.legs[3][0], {swing * 0.3f * std::sin(theta) - (run ? 20.f : 0.f), 0.f, 0.f});
        }
    }

    // A lunge and snap of the jaws.
    void Bite(float t, float u, Pose& p) const {
        // The three envelopes overlap: strike begins at 0.3u, where coil starts to let go, and
        // open ends at 0.55u, so the jaws shut while the lunge is still held. The last of them
        // ends at 1.0u, the length Add gives the clip.
        const float coil = Hold(t, 0.f, 0.3f * u, 0.3f * u, 0.45f * u);
        const float strike = Hold(t, 0.3f * u, 0.45f * u, 0.6f * u, 1.f * u);
        const float open = Hold(t, 0.15f * u, 0.4f * u, 0.45f * u, 0.55f * u);
        Move(p, j.body, {0.f, -0.04f * hip * strike, -0.08f * hip * coil + 0.25f * hip * strike});
        Rotate(p, j.body, {-5.f * coil + 9.f * strike, 0.f, 0.f});
        Rotate(p, j.neck, {-18.f * coil + 22.f * strike, 0.f, 0.f});
        Rotate(p, j.head, {-8.f * coil + 6.f * strike, 0.f, 0.f});
        Rotate(p, j.jaw, {38.f * open, 0.f, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(p, j.tail[i], {-4.f * strike, 0.f, 0.f});
        Rotate(p, j.legs[0][0], {-10.f * strike, 0.f, 0.f});
        Rotate(p, j.legs[1][0], {8.f * strike, 0.f, 0.f});
    }

    void SecondAttack(float t, float u, Pose& p) const {
        switch (s.secondAttack) {
            case CreatureTraits::SecondAttack::Shake: {
                // Bite and hold on while shaking, then let go.
                Pose bite(p.euler.size());
                // Bite adds to its pose, so it gets a pose of its own that can be scaled as a
                // whole. Stopping its clock at 0.56u freezes it with the strike held and the jaws
                // shut; hold then fades the frozen pose out from 1.0u to 1.3u, the end of the
                // clip.
                Bite(std::min(t, 0.56f * u), u, bite);
                const float hold = 1.f - Ramp(t, 1.f * u, 1.3f * u);
                for (size_t n = 0; n < p.euler.size(); ++n) {
                    p.euler[n] += bite.euler[n] * hold;
                    p.offset[n] += bite.offset[n] * hold;
                }
                const float grip = Hold(t, 0.45f * u, 0.55f * u, 1.f * u, 1.15f * u);
                const float shake = std::sin(kTau * 4.f * t / u) * grip;
                Rotate(p, j.neck, {14.f * grip, 22.f * shake, 0.f});
                Rotate(p, j.head, {4.f * grip, 10.f * shake, 16.f * shake});
                Rotate(p, j.body, {6.f * grip, -6.f * shake, 0.f});
                Rotate(p, j.jaw, {6.f * grip + 30.f * Bump(t, 1.f * u, 1.3f * u), 0.f, 0.f});
                for (size_t i = 0; i < j.tail.size(); ++i)
                    Rotate(p, j.tail[i], {0.f, -8.f * shake, 0.f});
                break;
            }
            case CreatureTraits::SecondAttack::Headbutt: {
                // The head goes down, the body charges, and the toss reaches its height just after
                // the charge does. With a hip height of 2 m the body draws back by up to 0.3 m and
                // drives forward by up to 0.9 m.
                const float lower = Hold(t, 0.f, 0.4f * u, 0.6f * u, 0.75f * u);
                const float charge = Hold(t, 0.4f * u, 0.65f * u, 0.8f * u, 1.3f * u);
                const float toss = Hold(t, 0.6f * u, 0.75f * u, 0.85f * u, 1.2f * u);
                Move(p, j.body, {0.f, -0.06f * hip * lower, -0.15f * hip * lower + 0.45f * hip * charge});
                Rotate(p, j.body, {6.f * lower - 4.f * toss, 0.f, 0.f});
                Rotate(p, j.neck, {24.f * lower - 22.f * toss, 0.f, 0.f});
                Rotate(p, j.head, {12.f * lower - 16.f * toss, 0.f, 0.f});
                for (int leg = 0; leg < 4; ++leg)
                    Rotate(p, j.legs[static_cast<size_t>(leg)][0],
                           {(leg < 2 ? 12.f : -14.f) * lower, 0.f, 0.f});
                break;
            }
            case CreatureTraits::SecondAttack::TailSwing: {
                const float wind = Hold(t, 0.f, 0.4f * u, 0.4f * u, 0.7f * u);
                const float swing = Hold(t, 0.45f * u, 0.7f * u, 0.85f * u, 1.4f * u);
                Rotate(p, j.body, {0.f, 14.f * wind - 18.f * swing, -3.f * swing});
                Rotate(p, j.neck, {10.f * (wind + swing), -10.f * wind + 14.f * swing, 0.f});
                for (size_t i = 0; i < j.tail.size(); ++i) {
                    // Joints nearer the tip turn further: the third gets k = 1.7, so it winds up
                    // by 30.6 degrees and swings back by 40.8.
                    const float k = 1.f + 0.35f * static_cast<float>(i);
                    Rotate(p, j.tail[i], {-6.f * swing, -18.f * k * wind + 24.f * k * swing, 0.f});
                }
                for (int leg = 0; leg < 4; ++leg)
                    Rotate(p, j.legs[static_cast<size_t>(leg)][0],
                           {0.f, 0.f, (leg % 2 == 0 ? -6.f : 6.f) * swing});
                break;
            }
        }
    }

    void Hit(float t, float u, bool side, Pose& p) const {
        // Rises within 0.08u and is gone at 0.6u, where the clip ends, so the recoil is sharp and
        // the recovery slow. Every angle and offset in this motion scales with it.
        const float e = Ramp(t, 0.f, 0.08f * u) * (1.f - Ramp(t, 0.15f * u, 0.6f * u));
        if (!side) {
            Move(p, j.body, {0.f, 0.02f * hip * e, -0.1f * hip * e});
            Rotate(p, j.body, {-8.f * e, 0.f, 0.f});
            Rotate(p, j.neck, {-16.f * e, 0.f, 0.f});
            Rotate(p, j.head, {-12.f * e, 0.f, 0.f});
        } else {
            Move(p, j.body, {0.06f * hip * e, 0.f, 0.f});
            Rotate(p, j.body, {0.f, -12.f * e, 10.f * e});
            Rotate(p, j.neck, {6.f * e, 26.f * e, 0.f});
            Rotate(p, j.head, {0.f, 10.f * e, 12.f * e});
            Rotate(p, j.legs[0][0], {-14.f * e, 0.f, -6.f * e});
        }
        Rotate(p, j.jaw, {24.f * e, 0.f, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(p, j.tail[i], {-6.f * e, (side ? -8.f : 0.f) * e, 0.f});
    }

    // Death1 rolls onto the left flank; Death2 folds the legs and drops onto the belly.
    void Death(float t, float u, bool collapse, Pose& p) const {
        if (!collapse) {
            const float fall = Ramp(t, 0.15f * u, 0.8f * u);
            const float stagger = Bump(t, 0.f, 0.4f * u);
            // Height of the Body node once the animal lies on its side: half the body width, or
            // the reach of the legs if that is larger, plus a margin. With bodyWidth 1, hipSpread
            // 0.35, legWidth 0.3 and hip 2 it is 0.53 + 0.1 = 0.63, so the body moves down by
            // 1.37.
            const float lieY = std::max(s.bodyWidth * 0.5f, s.hipSpread + s.legWidth * 0.6f) + 0.05f * hip;
            Move(p, j.body, {-0.4f * s.bodyWidth * fall, (lieY - hip) * fall, 0.f});
            Rotate(p, j.body, {-4.f * stagger, 10.f * stagger, 88.f * fall});
            Rotate(p, j.neck, {-10.f * stagger + 6.f * fall, 0.f, -20.f * fall});
            Rotate(p, j.head, {-8.f * stagger, 0.f, -12.f * fall});
            Rotate(p, j.jaw,
                   {25.f * Ramp(t, 0.1f * u, 0.5f * u) - 10.f * Ramp(t, 0.8f * u, 1.f * u), 0.f, 0.f});
            for (size_t i = 0; i < j.tail.size(); ++i)
                Rotate(p, j.tail[i], {0.f, 0.f, -8.f * fall});
            for (int leg = 0; leg < 4; ++leg) {
                const auto& bones = j.legs[static_cast<size_t>(leg)];
                Rotate(p, bones[0],
                       {(leg < 2 ? -15.f : 20.f) * fall + (leg % 2 == 0 ? 6.f : -6.f) * stagger, 0.f, 0.f});
                Rotate(p, bones[1], {(leg < 2 ? 25.f : -20.f) * fall, 0.f, 0.f});
            }
            return;
        }
        // The slump starts at 0.6u, before the fold ends at 0.7u, so the two blend. Both are
        // complete at 1.0u of a 1.6u clip, which leaves the body lying still for the rest.
        const float fold = Ramp(t, 0.1f * u, 0.7f * u);
        const float slump = Ramp(t, 0.6f * u, 1.f * u);
        const float lieY = s.bodyHeight * 0.45f + 0.03f * hip;
        Move(p, j.body, {0.f, (lieY - hip) * fold, 0.1f * hip * fold});
        Rotate(p, j.body, {(s.biped ? 8.f : -2.f) * fold, 0.f, 14.f * slump});
        Rotate(p, j.neck, {-12.f * Bump(t, 0.f, 0.4f * u) + 32.f * slump, 0.f, 0.f});
        Rotate(p, j.head, {10.f * slump, 0.f, 18.f * slump});
        Rotate(p, j.jaw, {20.f * Bump(t, 0.f, 0.6f * u) + 6.f * slump, 0.f, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(p, j.tail[i], {5.f * fold, 6.f * slump * static_cast<float>(i), 0.f});
        for (int leg = 0; leg < 4; ++leg) {
            const auto& bones = j.legs[static_cast<size_t>(leg)];
            if (leg < 2) {
                // The three x angles sum to -10 degrees, so the foot ends close to its rest
                // direction while the knee folds up under the body.
                Rotate(p, bones[0], {-55.f * fold, 0.f, (leg == 0 ? -8.f : 8.f) * fold});
                Rotate(p, bones[1], {95.f * fold, 0.f, 0.f});
                Rotate(p, bones[2], {-50.f * fold, 0.f, 0.f});
            } else if (!s.biped) {
                Rotate(p, bones[0], {-25.f * fold, 0.f, 0.f});
                Rotate(p, bones[1], {110.f * fold, 0.f, 0.f});
                Rotate(p, bones[2], {-30.f * fold, 0.f, 0.f});
            } else {
                Rotate(p, bones[0], {-30.f * fold, 0.f, 0.f});
            }
        }
    }

    void Roar(float t, float u, Pose& p) const {
        // The last time used is 2.3u, within the 2.4u clip. The pursuer's third attack passes half
        // of u, which fits the same roar into 1.15u of a 1.2u clip.
        const float rear = Hold(t, 0.f, 0.5f * u, 0.5f * u, 0.8f * u);
        const float thrust = Hold(t, 0.5f * u, 0.8f * u, 1.9f * u, 2.3f * u);
        const float open = Hold(t, 0.55f * u, 0.8f * u, 1.85f * u, 2.2f * u);
        const float shake = std::sin(kTau * 6.f * t / u) * thrust;
        Move(p, j.body, {0.f, 0.02f * hip * rear, -0.05f * hip * rear});
        Rotate(p, j.body, {-6.f * rear + 5.f * thrust, 0.f, 0.f});
        Rotate(p, j.neck, {-25.f * rear + 8.f * thrust, 4.f * shake, 0.f});
        Rotate(p, j.head, {-15.f * rear - 6.f * thrust, 2.f * shake, 3.f * shake});
        Rotate(p, j.jaw, {44.f * open, 0.f, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(p, j.tail[i], {-7.f * thrust, 3.f * shake, 0.f});
        Rotate(p, j.legs[2][0], {-25.f * thrust, 0.f, 0.f});
        Rotate(p, j.legs[3][0], {-25.f * thrust, 0.f, 0.f});
    }

    void Look(float t, float u, Pose& p) const {
        const float left = Hold(t, 0.3f * u, 0.9f * u, 1.3f * u, 1.6f * u);
        const float right = Hold(t, 1.6f * u, 2.2f * u, 2.6f * u, 3.f * u);
        Rotate(p, j.neck, {-6.f * (left + right), -32.f * left + 32.f * right, 0.f});
        Rotate(p, j.head, {-4.f * (left + right), -12.f * left + 12.f * right, 10.f * left - 10.f * right});
        Rotate(p, j.body, {0.f, -5.f * left + 5.f * right, 0.f});
        for (size_t i = 0; i < j.tail.size(); ++i)
            Rotate(p, j.tail[i], {0.f, 6.f * left - 6.f * right, 0.f});
        Idle(t, u * 3.f, p);
    }

    Joints j;
    const CreatureTraits& s;
    float hip;
    float slow;  ///< Big animals move more slowly: clip lengths scale with the square root of size.
};

}  // namespace

void CreatureClips::Add(ModelData& model, const CreatureTraits& traits) {
    const Animator a(model, traits);
    const float u = a.slow;
    auto add = [&](const char* name, float length, bool loop, const ClipSampler::PoseFunction& f) {
        model.clips.push_back(ClipSampler::Sample(model, name, length, loop, kSamplesPerSecond, f));
    };
    const float idle = 3.f * u;
    const auto walk = [&](float t, Pose& p) { a.Gait(t, traits.walkPeriod, traits.walkSwing, false, p); };
    const auto run = [&](float t, Pose& p) { a.Gait(t, traits.runPeriod, traits.runSwing, true, p); };
    switch (traits.clipSet) {
        case CreatureTraits::ClipSet::Hunter:
            add("Idle", idle, true, [&](float t, Pose& p) { a.Idle(t, idle, p); });
            add("Walk", traits.walkPeriod, true, walk);
            add("Run", traits.runPeriod, true, run);
            add("Attack1", 1.f * u, false, [&](float t, Pose& p) { a.Bite(t, u, p); });
            add("Attack2", 1.3f * u, false, [&](float t, Pose& p) { a.SecondAttack(t, u, p); });
            add("Hit1", 0.6f * u, false, [&](float t, Pose& p) { a.Hit(t, u, false, p); });
            add("Hit2", 0.6f * u, false, [&](float t, Pose& p) { a.Hit(t, u, true, p); });
            add("Death1", 1.6f * u, false, [&](float t, Pose& p) { a.Death(t, u, false, p); });
            add("Death2", 1.6f * u, false, [&](float t, Pose& p) { a.Death(t, u, true, p); });
            add("Roar", 2.4f * u, false, [&](float t, Pose& p) { a.Roar(t, u, p); });
            add("Look", 3.f * u, true, [&](float t, Pose& p) { a.Look(t, u, p); });
            break;
        // This set spells walk and idle in lower case, unlike the other two; behaviours ask for
        // clips by name, so keep the case.
        case CreatureTraits::ClipSet::Walker:
            add("walk", traits.walkPeriod, true, walk);
            add("idle", idle, true, [&](float t, Pose& p) { a.Idle(t, idle, p); });
            add("Hit1", 0.6f * u, false, [&](float t, Pose& p) { a.Hit(t, u, false, p); });
            add("Death1", 1.6f * u, false, [&](float t, Pose& p) { a.Death(t, u, false, p); });
            add("Roar", 2.4f * u, false, [&](float t, Pose& p) { a.Roar(t, u, p); });
            add("Look", 3.f * u, true, [&](float t, Pose& p) { a.Look(t, u, p); });
            break;
        case CreatureTraits::ClipSet::Pursuer:
            add("Idle01", idle, true, [&](float t, Pose& p) { a.Idle(t, idle, p); });
            add("Walk", traits.walkPeriod, true, walk);
            add("Run", traits.runPeriod, true, run);
            add("Attack01", 1.f * u, false, [&](float t, Pose& p) { a.Bite(t, u, p); });
            add("Attack02", 1.3f * u, false, [&](float t, Pose& p) { a.SecondAttack(t, u, p); });
            add("Attack03", 1.2f * u, false, [&](float t, Pose& p) { a.Roar(t, 0.5f * u, p); });
            add("Death1", 1.6f * u, false, [&](float t, Pose& p) { a.Death(t, u, false, p); });
            break;
    }
    // Must come after the last clip is added, since it fills in the channels that other clips use.
    ClipSampler::Complete(model);
}

}  // namespace Assetgen
