#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

// How one clip plays inside one Animation: its own speed, time, weight and layer.
//   anim["walk"]->speed = -0.72f;   // backwards
class AnimationState {
public:
    float speed = 1.f;   ///< Time scale of the clip; negative plays it backwards.
    float time = 0.f;    ///< Seconds into the clip (past its length while looping).
    float weight = 0.f;  ///< Share of the pose. [Limit: 0..1]
    int layer = 0;       ///< Higher layers take their weight first.
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  ///< Playing (also while fading out).

    const std::string& name() const { return stateName; }
    const AnimationClip* clip() const { return source.get(); }
    /// The clip's length in seconds.
    float length() const { return source ? source->length() : 0.f; }
    /// time / length; 0 for a clip of no length.
    float normalizedTime() const { return length() > 0.f ? time / length() : 0.f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    struct Binding {
        int channel;  ///< Channel of the clip.
        int node;     ///< Node of the Animation it moves.
    };

    std::shared_ptr<AnimationClip> source;
    std::string stateName;
    float targetWeight = 0.f;
    float fadeRate = 0.f;  ///< Weight per second towards targetWeight; 0 jumps.
    bool stopWhenFaded = false;
    std::vector<Binding> bindings;
};

}  // namespace Engine
