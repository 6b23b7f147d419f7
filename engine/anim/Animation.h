#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

class Transform;

// The clip player: named clips that move the object and its children, played, cross-faded, stopped and
// rewound by name. Poses are sampled in frame step 6 on game time, so at time scale 0 they hold. Always
// animates (no culling). Clip channels find their nodes by path when the clip is added; later hierarchy
// changes are not seen. In a scene or template:
//   {"type": "Animation", "clip": "Walk", "playAutomatically": true, "wrapMode": 2,
//    "clips": ["models/raptor.gltf#Walk", "models/raptor.gltf#Idle"]}
// An imported model's root carries an Animation with the model's clips already.
class Animation final : public Behaviour {
public:
    enum class PlayMode {
        StopSameLayer = 0,  ///< Other clips of the same layer stop (or fade out).
        StopAll = 1,        ///< Every other clip stops (or fades out).
    };

    std::string clip;                                   ///< Default clip by name; empty for none.
    std::vector<std::shared_ptr<AnimationClip>> clips;  ///< Shared clip data; each gets a state of its name.
    bool playAutomatically = true;                      ///< Play the default clip when enabled.
    WrapMode wrapMode = WrapMode::Default;              ///< For clips whose own mode is Default.

    static void Describe(TypeInfo<Animation>& t);

    // Plays the default clip; false when there is none.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    // Plays `name` at full weight at once, from its start unless it is already playing; false when unknown.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades `name` in over `fadeLength` seconds while the others (of its layer, or all) fade out and stop.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip by name, or null.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    int GetClipCount() const { return static_cast<int>(states.size()); }
    // Adds a clip under `newName` (its own name when empty); a state of that name is replaced.
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string newName = {});

    // Writes the pose of the current times without advancing them.
    void Sample();
    // One frame: fades, times, then the blended pose. Called by the AnimationSystem.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    // One node the clips move, with this frame's blend of each property.
    struct Node {
        Ref<Transform> transform;
        Vector3 position{0.f};
        Vector4 rotation{0.f};
        Vector3 scale{0.f};
        float remaining[3] = {1.f, 1.f, 1.f};       ///< Weight not yet taken, per property.
        float layerRemaining[3] = {1.f, 1.f, 1.f};  ///< The same when the current layer began.
    };

    void EnsureStates();
    void Bind(AnimationState& state);
    int NodeFor(Transform* t);
    void StartState(AnimationState& s);
    void StopState(AnimationState& s);
    WrapMode ResolvedWrap(const AnimationState& s) const;
    // The clip time a state's time stands for under its wrap mode.
    float ClipTime(const AnimationState& s) const;
    void WritePose();
    AnimationState* Require(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> states;
    std::vector<AnimationState*> order;  ///< States by layer, highest first.
    std::vector<Node> nodes;
    std::vector<std::string> warned;  ///< Unknown clip names already reported.
    bool built = false;
};

}  // namespace Engine
