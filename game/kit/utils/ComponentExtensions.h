#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "game/kit/input/ActionHandler.h"
#include "game/kit/utils/EmptyHost.h"

namespace Gunline {

// One running repeated action.
struct SequenceLoopData {
    ActionHandler call;
    std::string theEnum;             ///< The name its timed sequence runs under on the host.
    Engine::Ref<EmptyHost> copyObj;  ///< The host; destroying it ends the sequence.
};

// Delayed and repeated actions run on throw-away host objects under the level cache, so they still
// happen when the object that asked for them is gone; all waits count game time.
class ComponentExtensions {
public:
    using Action = std::function<void()>;

    static inline std::vector<SequenceLoopData> corLoopList;

    template <class T>
    static T* DestroySceneObject(T* obj, float delay) {
        Engine::Destroy(obj->gameObject(), delay);
        return obj;
    }
    template <class T>
    static T* DestroySceneObject(T* obj, float delay, Action action) {
        Engine::Destroy(obj->gameObject(), delay);
        return RunAction(obj, std::move(action), delay);
    }
    template <class T>
    static T* HideSceneObject(T* obj, float delay) {
        Engine::Ref<Engine::GameObject> go(obj->gameObject());
        return RunAction(obj, Action([go] { SetActive(go, false); }), delay);
    }
    template <class T>
    static T* ShowSceneObject(T* obj, float delay) {
        Engine::Ref<Engine::GameObject> go(obj->gameObject());
        return RunAction(obj, Action([go] { SetActive(go, true); }), delay);
    }
    template <class T>
    static T* HideSceneObjectOnTime(T* obj, float hideDelay, float showDelay) {
        HideSceneObject(obj, hideDelay);
        return ShowSceneObject(obj, hideDelay + showDelay);
    }

    // Calls `action` once after `delay` seconds on a host named "actionTimerOf_<name>-td<delay>",
    // destroyed 0.1 s after that; nothing when there is no action.
    template <class T>
    static T* RunAction(T* obj, Action action, float delay) {
        RunActionOn(obj->gameObject()->name, std::move(action), delay);
        return obj;
    }
    template <class T, class V>
    static T* RunAction(T* obj, std::function<void(V)> action, V val, float delay) {
        if (!action)
            return obj;
        return RunAction(obj, Action([action = std::move(action), val] { action(val); }), delay);
    }

    // Calls `call` at once and then every `interval` seconds, `loops` times in all (<= 0: until stopped).
    template <class T>
    static T* RunActionAsLoop(T* obj, const ActionHandler& call, float interval, int loops) {
        RunActionAsLoopOn(obj->gameObject()->name, call, interval, loops);
        return obj;
    }
    template <class T>
    static T* StopLoopedAction(T* obj, const ActionHandler& call) {
        StopLoopedAction(call);
        return obj;
    }
    // Ends the first running repeated action with this call; nothing when none matches.
    static void StopLoopedAction(const ActionHandler& call);

    // Runs `routine` on a new host named "sequenceOf-<name>".
    template <class T>
    static T* StartSequenceOnCopy(T* obj, Engine::Sequence routine) {
        SpawnEmptyHostObject("sequenceOf-" + obj->gameObject()->name)
            ->StartSequence("sequenceOf", std::move(routine));
        return obj;
    }

    static Engine::GameObject* SpawnCopy(Engine::GameObject* original, Engine::Vector3 position,
                                         Engine::Quaternion rotation);
    template <class T>
    requires std::is_base_of_v<Engine::Component, T>
    static T* SpawnCopy(T* original, Engine::Vector3 position, Engine::Quaternion rotation) {
        Engine::GameObject* copy = SpawnCopy(original->gameObject(), position, rotation);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    static void SpawnCopyWithDelay(T* original, Engine::Vector3 position, Engine::Quaternion rotation,
                                   float delay) {
        Engine::Ref<T> t(original);
        RunAction(original, Action([t, position, rotation] {
                      if (T* o = t.Get())
                          SpawnCopy(o, position, rotation);
                  }),
                  delay);
    }

    // An empty object with that name carrying an EmptyHost, under the level cache.
    static EmptyHost* SpawnEmptyHostObject(std::string name);

    static Engine::Sequence RunTimer(Action action, float delay);
    template <class V>
    static Engine::Sequence RunTimer(std::function<void(V)> action, V val, float delay) {
        co_await Engine::WaitForSeconds(delay);
        if (action)
            action(val);
    }
    static Engine::Sequence RunLoopTimer(ActionHandler action, float interval, int loops);

    // The decimal text of a delay as host names carry it ("2", "0.5").
    static std::string DelayText(float delay);

private:
    static void RunActionOn(const std::string& name, Action action, float delay);
    static void RunActionAsLoopOn(const std::string& name, const ActionHandler& call, float interval,
                                  int loops);
    static void SetActive(const Engine::Ref<Engine::GameObject>& go, bool value) {
        if (Engine::GameObject* g = go.Get())
            g->SetActive(value);
    }
};

}  // namespace Gunline
