/*
 * Plays named clips on an object and its descendants, blending clips that run together by layer
 * and weight. Clips become states, built once on first need, and a state's bindings pair each clip
 * channel with an entry in a node list that all states share. Play, CrossFade and Stop change only
 * the states; the transforms move when Advance or Sample calls WritePose. Advance first moves
 * fades and times on, then writes the pose, and ends finished clips last.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {
// These index the shares in Node::remaining and are compared with a channel's property cast to
// int, so they must keep the order of that enum.
constexpr int kPosition = 0, kRotation = 1, kScale = 2;
// A leftover share at or below this counts as rounding error, and the node's current value is then
// left out of the blend.
constexpr float kFullyTaken = 1e-6f;
}  // namespace

void Animation::Describe(TypeInfo<Animation>& t) {
    // States are not described here; EnsureStates makes them from the clips.
    t.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
}

// ---- lifecycle -------------------------------------------------------------------------------

void Animation::Awake() {
    EnsureStates();
}

void Animation::OnEnable() {
    EnsureStates();
    if (AnimationSystem* system = AnimationSystem::Current()) {
        system->Add(this);
    } else {
        Log::Error("Animation on " + name() + " is enabled but no animation system runs, so it never moves");
    }
    // OnDisable leaves the states as they are, so a clip that was playing carries on after
    // re-enabling and is not replaced by the default one.
    if (playAutomatically && !clip.empty() && !isPlaying())
        Play(clip);
}

void Animation::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current())
        system->Remove(this);
}

void Animation::EnsureStates() {
    if (built)
        return;
    // Set before the loop because AddClip calls EnsureStates itself; setting it afterwards would
    // recurse without end.
    built = true;
    // A copy, because AddClip may append to clips, which could invalidate the iterators of this
    // loop.
    const std::vector<std::shared_ptr<AnimationClip>> initial = clips;
    for (const auto& c : initial) {
        if (c)
            AddClip(c, {});
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string newName) {
    if (!newClip)
        return;
    EnsureStates();
    if (newName.empty())
        newName = newClip->name;
    if (std::find(clips.begin(), clips.end(), newClip) == clips.end())
        clips.push_back(newClip);
    // A name that is already in use keeps its state, so a replaced clip goes on with the old time,
    // weight and enabled flag. One clip can also be added under several names, and it is still
    // listed once in clips.
    AnimationState* s = GetState(newName);
    if (!s) {
        // States are held by pointer, so those in order, and those callers got from GetState, stay
        // valid when the vector grows.
        states.push_back(std::make_unique<AnimationState>());
        s = states.back().get();
        order.push_back(s);
    }
    s->source = std::move(newClip);
    s->stateName = std::move(newName);
    s->wrapMode = s->source->wrapMode;
    Bind(*s);
}

int Animation::NodeFor(Transform* t) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].transform.Get() == t)
            return static_cast<int>(i);
    }
    // Bindings keep the index and not a pointer, since this push can move the nodes. Entries are
    // not removed when a clip is rebound, so earlier indices stay right.
    nodes.push_back(Node{Ref<Transform>(t)});
    return static_cast<int>(nodes.size()) - 1;
}

void Animation::Bind(AnimationState& s) {
    s.bindings.clear();
    // Channel paths are looked up from this object's transform, so without a game object the state
    // stays unbound.
    if (!gameObject())
        return;
    int missing = 0;
    std::string firstMissing;
    const auto& channels = s.source->channels();
    for (size_t i = 0; i < channels.size(); ++i) {
        Transform* target = channels[i].path.empty() ? transform() : transform()->Find(channels[i].path);
        if (!target) {
            // Only the first missing path is kept, so a clip made for another skeleton gives one
            // warning and not one for each channel.
            if (missing++ == 0)
                firstMissing = channels[i].path;
            continue;
        }
        // Stores the channel's own index in the clip, which differs from the binding's position
        // once a channel has been skipped.
        s.bindings.push_back({static_cast<int>(i), NodeFor(target)});
    }
    if (missing > 0) {
        Log::Warning("Animation clip \"" + s.stateName + "\" on " + name() + " moves \"" + firstMissing +
                     "\"" +
                     (missing > 1 ? " and " + std::to_string(missing - 1) + " more nodes" : std::string()) +
                     " that it does not have");
    }
}

// ---- playing ---------------------------------------------------------------------------------

AnimationState* Animation::GetState(std::string_view stateName) {
    // Lets a lookup by name work even before Awake has run.
    EnsureStates();
    for (const auto& s : states) {
        if (s->stateName == stateName)
            return s.get();
    }
    return nullptr;
}

AnimationState* Animation::Require(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName))
        return s;
    // Warns once for each name, so a script asking for a missing clip every frame does not flood
    // the log.
    if (std::find(warned.begin(), warned.end(), stateName) == warned.end()) {
        warned.emplace_back(stateName);
        Log::Warning("Animation on " + name() + " has no clip named \"" + std::string(stateName) + "\"");
    }
    return nullptr;
}

void Animation::StartState(AnimationState& s) {
    // A state that is already running keeps its time, so calling Play or CrossFade each frame does
    // not restart the clip.
    if (s.enabled)
        return;
    s.enabled = true;
    // A clip played backwards from rest starts at its end.
    s.time = s.speed < 0.f ? s.length() : 0.f;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    // Zero weight matters for the next CrossFade, which fades in from whatever weight the state
    // has.
    s.weight = 0.f;
    s.targetWeight = 0.f;
    s.fadeRate = 0.f;
    s.stopWhenFaded = false;
    s.time = 0.f;
}

bool Animation::Play(PlayMode mode) {
    if (clip.empty())
        return false;
    return Play(clip, mode);
}

bool Animation::Play(std::string_view stateName, PlayMode mode) {
    AnimationState* s = Require(stateName);
    if (!s)
        return false;
    for (const auto& other : states) {
        // By default of the layer rule, clips on other layers go on playing; StopAll ends those
        // too.
        if (other.get() != s && other->enabled && (mode == PlayMode::StopAll || other->layer == s->layer)) {
            StopState(*other);
        }
    }
    StartState(*s);
    // Full weight at once, and the two lines below cancel a fade that may still be running on this
    // state.
    s->weight = s->targetWeight = 1.f;
    s->fadeRate = 0.f;
    s->stopWhenFaded = false;
    return true;
}

void Animation::CrossFade(std::string_view stateName, float fadeLength, PlayMode mode) {
    // A fade of no length would divide by zero below, so it becomes a plain Play.
    if (fadeLength <= 0.f) {
        Play(stateName, mode);
        return;
    }
    AnimationState* s = Require(stateName);
    if (!s)
        return;
    // Weight change per second: a fade of 0.25 s gives a rate of 4. A clip that is at weight 0.5
    // when it starts to fade out is gone after half that time.
    const float rate = 1.f / fadeLength;
    for (const auto& other : states) {
        if (other.get() == s || !other->enabled)
            continue;
        if (mode == PlayMode::StopAll || other->layer == s->layer) {
            other->targetWeight = 0.f;
            other->fadeRate = rate;
            other->stopWhenFaded = true;
        }
    }
    StartState(*s);
    s->targetWeight = 1.f;
    s->fadeRate = rate;
    // If this clip was itself fading out, the flag would still be set, and Advance would stop it
    // should its weight be at zero. It rises again from its present weight instead.
    s->stopWhenFaded = false;
}

void Animation::Stop() {
    for (const auto& s : states)
        StopState(*s);
}

void Animation::Stop(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName))
        StopState(*s);
}

void Animation::Rewind() {
    // Only the time goes back; playing states keep playing and weights stay. Clips with negative
    // speed go back to their end.
    for (const auto& s : states)
        s->time = s->speed < 0.f ? s->length() : 0.f;
}

void Animation::Rewind(std::string_view stateName) {
    if (AnimationState* s = GetState(stateName))
        s->time = s->speed < 0.f ? s->length() : 0.f;
}

bool Animation::IsPlaying(std::string_view stateName) const {
    // Being const, this does not build the states, so before they exist the answer is false.
    for (const auto& s : states) {
        if (s->stateName == stateName)
            return s->enabled;
    }
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->enabled; });
}

// ---- sampling --------------------------------------------------------------------------------

WrapMode Animation::ResolvedWrap(const AnimationState& s) const {
    // The state's own mode wins, then the component's, and when both are Default the clip plays
    // once.
    if (s.wrapMode != WrapMode::Default)
        return s.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

float Animation::ClipTime(const AnimationState& s) const {
    const float length = s.length();
    // A clip without length has just one moment to show, and Repeat and PingPong need a length
    // above zero.
    if (length <= 0.f)
        return 0.f;
    // For a 2 s clip at time 2.5, Loop gives 0.5, PingPong gives 1.5 on its way back, and the
    // other modes hold at 2.
    switch (ResolvedWrap(s)) {
        case WrapMode::Loop:
            return Mathf::Repeat(s.time, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(s.time, length);
        default:
            return std::clamp(s.time, 0.f, length);
    }
}

void Animation::Advance(float dt) {
    for (const auto& sp : states) {
        AnimationState& s = *sp;
        if (!s.enabled)
            continue;
        if (s.fadeRate > 0.f) {
            s.weight = Mathf::MoveTowards(s.weight, s.targetWeight, s.fadeRate * dt);
            // MoveTowards stops exactly on the target, so comparing floats for equality is enough
            // to end the fade.
            if (s.weight == s.targetWeight)
                s.fadeRate = 0.f;
        }
        // Tested before the time moves on, so a clip that has just faded out no longer takes part
        // in the pose below.
        if (s.stopWhenFaded && s.weight <= 0.f) {
            StopState(s);
            continue;
        }
        s.time += dt * s.speed;
    }
    WritePose();
    // A clip that plays once ends after its last pose has been shown.
    for (const auto& sp : states) {
        AnimationState& s = *sp;
        if (!s.enabled || ResolvedWrap(s) != WrapMode::Once)
            continue;
        // Tests the raw time, which may have run past the end; ClipTime clamps it, so a 1 s clip
        // at 1.02 has just shown its last pose. Stopping does not move the nodes, so they keep
        // that pose.
        if ((s.speed >= 0.f && s.time >= s.length()) || (s.speed < 0.f && s.time <= 0.f))
            StopState(s);
    }
}

void Animation::Sample() {
    // Writes the pose for the present times and weights without moving the clock or fades and
    // without ending clips.
    WritePose();
}

void Animation::WritePose() {
    if (nodes.empty())
        return;
    for (Node& n : nodes) {
        // The sums start at zero, and remaining starts at 1 for each property: the share that no
        // clip has claimed yet.
        n.position = Vector3(0.f);
        n.rotation = Vector4(0.f);
        n.scale = Vector3(0.f);
        std::fill(std::begin(n.remaining), std::end(n.remaining), 1.f);
    }
    // Highest layer first; a stable insertion sort keeps clips of a layer in the order they were added.
    for (size_t i = 1; i < order.size(); ++i) {
        for (size_t j = i; j > 0 && order[j - 1]->layer < order[j]->layer; --j)
            std::swap(order[j - 1], order[j]);
    }
    size_t i = 0;
    while (i < order.size()) {
        const int layer = order[i]->layer;
        size_t end = i;
        float layerWeight = 0.f;
        for (; end < order.size() && order[end]->layer == layer; ++end) {
            // Only enabled states count, and a negative weight counts as zero so it cannot cancel
            // another clip's.
            if (order[end]->enabled)
                layerWeight += std::max(order[end]->weight, 0.f);
        }
        if (layerWeight > 0.f) {
            for (Node& n : nodes)
                std::copy(std::begin(n.remaining), std::end(n.remaining), n.layerRemaining);
            // Weights are scaled down when they add up to more than 1, but not up when they add up
            // to less. Two clips at weight 1 get half each, while a lone clip at 0.3 leaves 0.7
            // for the layers below.
            const float scale = layerWeight > 1.f ? 1.f / layerWeight : 1.f;
            for (size_t k = i; k < end; ++k) {
                const AnimationState& s = *order[k];
                if (!s.enabled || s.weight <= 0.f)
                    continue;
                const float w = s.weight * scale;
                const float t = ClipTime(s);
                for (const AnimationState::Binding& b : s.bindings) {
                    Node& n = nodes[static_cast<size_t>(b.node)];
                    const int p =
                        static_cast<int>(s.source->channels()[static_cast<size_t>(b.channel)].property);
                    // With 0.25 taken by a higher layer, a clip at full weight here gets 0.75 of
                    // the property. Shares are kept per property, so a higher layer that only
                    // rotates a node leaves its position to the lower ones.
                    const float c = w * n.layerRemaining[p];
                    if (c <= 0.f)
                        continue;
                    const Vector4 v = s.source->Sample(b.channel, t);
                    n.remaining[p] -= c;
                    if (p == kPosition) {
                        n.position += Vector3(v) * c;
                    } else if (p == kScale) {
                        n.scale += Vector3(v) * c;
                    } else {
                        // Blend rotations on one side of the sphere so opposite signs do not cancel.
                        const bool flip =
                            glm::dot(n.rotation, n.rotation) > 0.f && glm::dot(n.rotation, v) < 0.f;
                        n.rotation += (flip ? -v : v) * c;
                    }
                }
            }
        }
        i = end;
    }
    for (Node& n : nodes) {
        Transform* t = n.transform.Get();
        // The transform may be gone since the clip was bound; its entry stays in the list so that
        // the indices of the others hold.
        if (!t)
            continue;
        // What no clip took keeps the node's current value.
        if (n.remaining[kPosition] < 1.f) {
            const float r = std::max(n.remaining[kPosition], 0.f);
            // A clip at weight 0.3 gives 0.3 of its value plus 0.7 of the current one. The current
            // value may be the pose written last time, so repeated calls bring the node closer to
            // the clip.
            t->SetLocalPosition(r > kFullyTaken ? n.position + t->localPosition() * r : n.position);
        }
        if (n.remaining[kScale] < 1.f) {
            const float r = std::max(n.remaining[kScale], 0.f);
            t->SetLocalScale(r > kFullyTaken ? n.scale + t->localScale() * r : n.scale);
        }
        if (n.remaining[kRotation] < 1.f) {
            const float r = std::max(n.remaining[kRotation], 0.f);
            Vector4 q = n.rotation;
            if (r > kFullyTaken) {
                const Quaternion cur = t->localRotation();
                Vector4 c(cur.x, cur.y, cur.z, cur.w);
                // A quaternion and its negative are the same rotation, so the current one is
                // turned to the side of the sum before the two are added.
                if (glm::dot(c, q) < 0.f)
                    c = -c;
                q += c * r;
            }
            // The sums keep w last, while this constructor takes it first.
            t->SetLocalRotation(Quaternion(q.w, q.x, q.y, q.z));
        }
    }
}

}  // namespace Engine
