#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Animation;
class GameObject;

// A bool or a trigger the states switch on. A trigger stays set until a transition takes it.
struct AnimatorParameter {
    std::string name;
    bool trigger = false;  ///< A trigger (consumed by the transition it fires) rather than a bool.
    bool value = false;    ///< Current value; the starting one in files.
    static void Describe(TypeInfo<AnimatorParameter>& t);
};

// A value tween a state plays when entered: "localPosition", "localScale", "localEulerAngles", or a property
// another module registered ("color"). Values are four numbers; a property uses as many as it has.
struct AnimatorTween {
    std::string target;    ///< "" the animator's object, or a child path "Icon/Glow".
    std::string property;  ///< Registered property name.
    Vector4 from{0.f};
    bool useFrom = false;  ///< Start from `from`; otherwise from the value it has when the state begins.
    Vector4 to{0.f};
    float duration = 0.3f;  ///< Seconds of game time. [Limit: >= 0]
    Ease ease = Ease::OutQuad;
    int loops = 1;  ///< [Limit: -1 (for ever) or >= 1]
    LoopType loopType = LoopType::Restart;
    static void Describe(TypeInfo<AnimatorTween>& t);
};

// A state: a clip to cross-fade to on the object's Animation and/or tweens, then optionally the next state.
struct AnimatorStateInfo {
    std::string name;
    std::string clip;  ///< Clip of the object's Animation; empty for none.
    float fade = 0.f;  ///< Cross-fade seconds into the clip. [Limit: >= 0]
    std::vector<AnimatorTween> tweens;
    std::string next;  ///< Entered once the clip and the finite tweens are done; empty stays.
    static void Describe(TypeInfo<AnimatorStateInfo>& t);
};

// Goes to `to` while `parameter` reads `value` (a trigger: once it is set), from `from` or from any state.
struct AnimatorTransition {
    std::string from;  ///< State name; empty for any state (a trigger may then restart the current one).
    std::string to;
    std::string parameter;
    bool value = true;
    static void Describe(TypeInfo<AnimatorTransition>& t);
};

// A small state machine in data for UI pulses and page entrances, stepped in frame step 6 while enabled:
//   {"type": "Animator", "defaultState": "Idle",
//    "parameters": [{"name": "start", "trigger": true}],
//    "states": [{"name": "Idle"},
//               {"name": "Enter", "next": "Idle", "tweens": [{"property": "localPosition", "useFrom": true,
//                "from": [0, -400, 0, 0], "to": [0, 0, 0, 0], "duration": 0.5, "ease": "OutBack"}]}],
//    "transitions": [{"to": "Enter", "parameter": "start"}]}
// Enabling enters the default state; disabling stops its tweens where they stand.
class Animator final : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< Empty for the first state.

    static void Describe(TypeInfo<Animator>& t);

    // Unknown names are reported once and ignored (a read gives false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Enters a state by name at once.
    void Play(std::string_view stateName);
    /// The state it is in, or empty.
    const std::string& currentState() const;

    // Reads the value of a property on `target`; false when the object has no such property.
    using Binding = std::function<bool(GameObject* target, std::function<Vector4()>& get,
                                       std::function<void(const Vector4&)>& set)>;
    // Lets a module add tweenable properties ("color" on its images).
    static void RegisterProperty(const std::string& name, Binding binding);

    // One step: transitions, then the move to `next` of a finished state. Called by the AnimationSystem.
    void Step();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ResolvedTween {
        Ref<Object> target;
        std::function<Vector4()> get;
        std::function<void(const Vector4&)> set;
    };
    void Resolve();
    void Enter(int state);
    int FindState(std::string_view name) const;
    AnimatorParameter* Find(std::string_view name);
    const AnimatorParameter* Find(std::string_view name) const;
    bool StateDone() const;

    std::vector<std::vector<ResolvedTween>> resolved;  ///< Per state, per tween.
    std::vector<int> transitionFrom, transitionTo, transitionParameter, stateNext;
    std::vector<std::shared_ptr<Tween>> running;
    Ref<Animation> animation;
    std::vector<std::string> warned;
    int current = -1;
};

}  // namespace Engine
