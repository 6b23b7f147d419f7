#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Value.h"

namespace Engine {

class GameObject;

// One wired call: a registered method on an object, with an optional argument.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  ///< Registered class name; empty takes the first component with the method.
    std::string method;
    Value argument;
};

// Listeners of a button click, a slider change and the like: calls wired in data plus code listeners.
// Written in files as [{"target": "GameManager", "method": "Pause", "argument": 3}].
class CallList {
public:
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    int listenerCount() const { return static_cast<int>(listeners.size()); }
    // Runs the wired calls, then the code listeners; `argument` replaces an unset wired argument.
    void Invoke(const Value& argument = Value()) const;

private:
    std::vector<std::function<void()>> listeners;
};

template <>
struct FieldCodec<CallList> {
    static bool Load(CallList& out, const Json& j, LoadContext& ctx);
    static void Copy(const CallList& src, CallList& dst, CloneContext& ctx);
};

}  // namespace Engine
