/*
 * Runs a state machine whose states cross-fade a clip, start tweens, or both. Resolve turns the
 * names in the public lists into indices and property accessors, kept in arrays parallel to those
 * lists, and has to run before Enter or Step uses them. Step looks for the first transition whose
 * condition holds, or else follows the state's next link once StateDone agrees. Enter carries out
 * each change of state. Setting a parameter only stores a value, which takes effect at the next
 * Step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tween/Tweens.h"

namespace Engine {

namespace {
// currentState returns a reference, so the answer for no state has to be an object that outlives
// the call.
const std::string kNoState;

// The table is built on first use, so RegisterProperty works however early it is called. It starts
// with three local transform properties, each stored as a function that fills in a getter and a
// setter for a given object.
std::unordered_map<std::string, Animator::Binding>& Properties() {
    static std::unordered_map<std::string, Animator::Binding> properties = [] {
        std::unordered_map<std::string, Animator::Binding> p;
        using Get = Vector3 (Transform::*)() const;
        using Set = void (Transform::*)(Vector3);
        const auto transformProperty = [](Get get, Set set) {
            return [get, set](GameObject* go, std::function<Vector4()>& g,
                              std::function<void(const Vector4&)>& s) {
                // The accessors hold a Ref and test it on every call: once the transform is gone,
                // the getter gives zero and the setter does nothing.
                Ref<Transform> t(go->transform());
                g = [t, get] { return t ? Vector4(((*t).*get)(), 0.f) : Vector4(0.f); };
                s = [t, set](const Vector4& v) {
                    if (t)
                        ((*t).*set)(Vector3(v));
                };
                return true;
            };
        };
        p["localPosition"] = transformProperty(&Transform::localPosition, &Transform::SetLocalPosition);
        p["localScale"] = transformProperty(&Transform::localScale, &Transform::SetLocalScale);
        p["localEulerAngles"] =
            transformProperty(&Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
        return p;
    }();
    return properties;
}
}  // namespace

void AnimatorParameter::Describe(TypeInfo<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("trigger", &AnimatorParameter::trigger)
        .Field("value", &AnimatorParameter::value);
}

void AnimatorTween::Describe(TypeInfo<AnimatorTween>& t) {
    t.Field("target", &AnimatorTween::target)
        .Field("property", &AnimatorTween::property)
        .Field("from", &AnimatorTween::from)
        .Field("useFrom", &AnimatorTween::useFrom)
        .Field("to", &AnimatorTween::to)
        .Field("duration", &AnimatorTween::duration)
        .Field("ease", &AnimatorTween::ease)
        .Field("loops", &AnimatorTween::loops)
        .Field("loopType", &AnimatorTween::loopType);
}

void AnimatorStateInfo::Describe(TypeInfo<AnimatorStateInfo>& t) {
    t.Field("name", &AnimatorStateInfo::name)
        .Field("clip", &AnimatorStateInfo::clip)
        .Field("fade", &AnimatorStateInfo::fade)
        .Field("tweens", &AnimatorStateInfo::tweens)
        .Field("next", &AnimatorStateInfo::next);
}

void AnimatorTransition::Describe(TypeInfo<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("parameter", &AnimatorTransition::parameter)
        .Field("value", &AnimatorTransition::value);
}

void Animator::Describe(TypeInfo<Animator>& t) {
    t.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState);
}

void Animator::RegisterProperty(const std::string& name, Binding binding) {
    // A name registered again replaces the earlier binding. Tweens already resolved keep their old
    // accessors until the next Resolve.
    Properties()[name] = std::move(binding);
}

// ---- set-up ----------------------------------------------------------------------------------

void Animator::Awake() {
    Resolve();
}

// Rebuilds every lookup from the public lists. A name that cannot be found is logged and leaves a
// -1 or an empty accessor, so one bad entry disables itself and the rest still works.
void Animator::Resolve() {
    animation = GetComponent<Animation>();
    resolved.assign(states.size(), {});
    stateNext.assign(states.size(), -1);
    for (size_t s = 0; s < states.size(); ++s) {
        const AnimatorStateInfo& info = states[s];
        if (!info.next.empty()) {
            stateNext[s] = FindState(info.next);
            if (stateNext[s] < 0)
                Log::Error("Animator on " + name() + ": state \"" + info.name + "\" goes on to \"" +
                           info.next + "\", which it does not have");
        }
        for (const AnimatorTween& tw : info.tweens) {
            ResolvedTween r;
            Transform* t = tw.target.empty() ? transform() : transform()->Find(tw.target);
            auto property = Properties().find(tw.property);
            if (!t) {
                Log::Error("Animator on " + name() + ": state \"" + info.name + "\" tweens \"" + tw.target +
                           "\", which it does not have");
            } else if (property == Properties().end() || !property->second(t->gameObject(), r.get, r.set)) {
                Log::Error("Animator on " + name() + ": state \"" + info.name + "\" tweens \"" + tw.property +
                           "\", which no module provides on " + t->gameObject()->name);
                // A binding may have filled in one accessor before it returned false. Clearing
                // both makes Enter skip the tween.
                r.get = nullptr;
                r.set = nullptr;
            } else {
                r.target = Ref<Object>(t->gameObject());
            }
            // Failed tweens are stored too, because Enter pairs info.tweens[i] with
            // resolved[state][i] by position.
            resolved[s].push_back(std::move(r));
        }
    }
    const size_t n = transitions.size();
    transitionFrom.assign(n, -1);
    transitionTo.assign(n, -1);
    transitionParameter.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const AnimatorTransition& tr = transitions[i];
        // -1 stands for any state here. A misspelt name also gives -1, so the check below looks at
        // tr.from again; otherwise such a transition would fire from everywhere.
        transitionFrom[i] = tr.from.empty() ? -1 : FindState(tr.from);
        transitionTo[i] = FindState(tr.to);
        for (size_t p = 0; p < parameters.size(); ++p) {
            if (parameters[p].name == tr.parameter)
                transitionParameter[i] = static_cast<int>(p);
        }
        if (transitionTo[i] < 0 || transitionParameter[i] < 0 ||
            (!tr.from.empty() && transitionFrom[i] < 0)) {
            Log::Error("Animator on " + name() + ": the transition to \"" + tr.to + "\" on \"" +
                       tr.parameter + "\" names a state or parameter it does not have");
            // A target of -1 switches the transition off: Step skips it before it reads the
            // parameter index, which may be -1 as well.
            transitionTo[i] = -1;
        }
    }
    running.reserve(8);
}

void Animator::OnEnable() {
    Resolve();  // Again on every enable: code may have changed the lists since.
    if (AnimationSystem* system = AnimationSystem::Current()) {
        system->Add(this);
    } else {
        Log::Error("Animator on " + name() + " is enabled but no animation system runs, so it never moves");
    }
    // Without a default name the first state starts, or none if the list is empty. A default name
    // that is not found starts nothing; it does not fall back to the first state.
    const int start = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
    if (start < 0 && !defaultState.empty())
        Log::Error("Animator on " + name() + " has no state \"" + defaultState + "\"");
    if (start >= 0)
        Enter(start);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current())
        system->Remove(this);
    // These tweens have autoKill off and would outlast their own end, so they are killed by hand.
    // The current state index is left as it is, and the next enable enters the start state again.
    for (const auto& t : running)
        t->Kill();
    running.clear();
}

// ---- parameters ------------------------------------------------------------------------------

AnimatorParameter* Animator::Find(std::string_view parameter) {
    for (AnimatorParameter& p : parameters) {
        if (p.name == parameter)
            return &p;
    }
    // Each unknown name is reported once, so a setter called every frame does not flood the log.
    if (std::find(warned.begin(), warned.end(), parameter) == warned.end()) {
        warned.emplace_back(parameter);
        Log::Warning("Animator on " + name() + " has no parameter \"" + std::string(parameter) + "\"");
    }
    return nullptr;
}

// Stays silent about unknown names; GetBool then answers false.
const AnimatorParameter* Animator::Find(std::string_view parameter) const {
    for (const AnimatorParameter& p : parameters) {
        if (p.name == parameter)
            return &p;
    }
    return nullptr;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    if (AnimatorParameter* p = Find(parameter))
        p->value = value;
}

bool Animator::GetBool(std::string_view parameter) const {
    const AnimatorParameter* p = Find(parameter);
    return p && p->value;
}

// A trigger uses the same stored value as a bool. It stays set until a transition consumes it or
// ResetTrigger clears it, so one set while no transition can use it still fires later.
void Animator::SetTrigger(std::string_view parameter) {
    SetBool(parameter, true);
}
void Animator::ResetTrigger(std::string_view parameter) {
    SetBool(parameter, false);
}

// ---- states ----------------------------------------------------------------------------------

int Animator::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName)
            return static_cast<int>(i);
    }
    return -1;
}

// The reference points into the states list, so it holds only while that list is unchanged.
const std::string& Animator::currentState() const {
    return current >= 0 ? states[static_cast<size_t>(current)].name : kNoState;
}

// Playing the current state again is allowed and restarts its tweens. The change happens at once,
// without waiting for Step.
void Animator::Play(std::string_view stateName) {
    if (resolved.size() != states.size())
        Resolve();
    const int s = FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on " + name() + " has no state \"" + std::string(stateName) + "\"");
        return;
    }
    Enter(s);
}

// Expects a valid state index and lookups that match the states list. Entering the current state
// is treated like any other change.
void Animator::Enter(int state) {
    // The old state's tweens go first, so they cannot write to the same properties as the new
    // ones. They stop where they are and are not run to their end.
    for (const auto& t : running)
        t->Kill();
    running.clear();
    current = state;
    const AnimatorStateInfo& info = states[static_cast<size_t>(state)];
    if (!info.clip.empty()) {
        if (Animation* a = animation.Get()) {
            a->CrossFade(info.clip, info.fade);
        } else {
            Log::Warning("Animator on " + name() + ": state \"" + info.name + "\" plays clip \"" + info.clip +
                         "\" but the object has no Animation");
        }
    }
    for (size_t i = 0; i < info.tweens.size(); ++i) {
        const AnimatorTween& tw = info.tweens[i];
        const ResolvedTween& r = resolved[static_cast<size_t>(state)][i];
        // Skips tweens that did not resolve and those whose object has been destroyed since.
        if (!r.set || !r.target)
            continue;
        auto t = Tweens::To<Vector4>(r.target.Get(), r.get, r.set, tw.to, tw.duration);
        if (tw.useFrom)
            t->From(tw.from);
        t->ease = tw.ease;
        t->loops = tw.loops;
        t->loopType = tw.loopType;
        t->autoKill = false;  // Kept until the next state, so the state can tell it has finished.
        running.push_back(std::move(t));
    }
}

// Needs a current state. Tweens that loop forever (negative loops) are not waited for, while a
// clip that keeps playing holds the state. A state with no clip and only a tween with loops -1 is
// therefore done at the first test.
bool Animator::StateDone() const {
    for (const auto& t : running) {
        if (t->loops >= 0 && !t->isComplete())
            return false;
    }
    const AnimatorStateInfo& info = states[static_cast<size_t>(current)];
    const Animation* a = animation.Get();
    return info.clip.empty() || !a || !a->IsPlaying(info.clip);
}

void Animator::Step() {
    // Only the counts are compared. Renaming an entry in place goes unnoticed until the next
    // enable resolves the names again.
    if (resolved.size() != states.size() || transitionTo.size() != transitions.size())
        Resolve();
    // List order is priority: the first transition that applies wins, and the return after it
    // limits a step to one change of state.
    for (size_t i = 0; i < transitions.size(); ++i) {
        const int to = transitionTo[i];
        if (to < 0 || (transitionFrom[i] >= 0 && transitionFrom[i] != current))
            continue;
        AnimatorParameter& p = parameters[static_cast<size_t>(transitionParameter[i])];
        // A trigger only has to be set, and the transition's own value is ignored. A bool must
        // equal that value, so a transition with value false fires while the bool is false.
        if (p.trigger ? !p.value : p.value != transitions[i].value)
            continue;
        // A bool that holds would re-enter its state every frame: from any state it only leads elsewhere.
        if (!p.trigger && transitionFrom[i] < 0 && to == current)
            continue;
        // Only the trigger that was used is cleared, and before the new state starts. If two
        // triggers are set in one frame, the second stays pending and can fire from the new state
        // in the next step.
        if (p.trigger)
            p.value = false;
        Enter(to);
        return;
    }
    // Reached only when no transition fired, so transitions take precedence over the next link. A
    // state whose next is itself starts over each time it is done.
    if (current >= 0 && stateNext[static_cast<size_t>(current)] >= 0 && StateDone()) {
        Enter(stateNext[static_cast<size_t>(current)]);
    }
}

}  // namespace Engine
