/*
 * Runs calls described in data, then listeners held as functions, and loads and copies the stored
 * calls. A stored call names its target object, method and optional component; the component
 * itself is looked up at each Invoke, so changes to the object's components take effect at the
 * next one.
 */
#include "engine/core/CallList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeDescriptor.h"

namespace Engine {

namespace {
// The first component that has the message wins, unless a class is named. If A and B both have it
// and the call names B, A is passed over.
Component* Receiver(const PersistentCall& call) {
    GameObject* go = call.target.Get();
    if (!go)
        return nullptr;
    for (const auto& c : go->components()) {
        const TypeDescriptor* t = c->type();
        if (!t || !t->FindMessage(call.method))
            continue;
        if (call.component.empty() || t->name == call.component)
            return c.get();
    }
    return nullptr;
}
}  // namespace

void CallList::Invoke(const Value& argument) const {
    for (const PersistentCall& call : calls) {
        Component* c = Receiver(call);
        if (!c) {
            // A call whose target is gone is skipped silently; a warning needs a live target
            // without the method.
            if (call.target)
                Log::Warning("No method " + call.method + " to call on " + call.target->name);
            continue;
        }
        // An argument stored with the call takes precedence over the caller's.
        const Value& arg = call.argument.kind() != Value::Kind::None ? call.argument : argument;
        const MessageInfo* m = c->type()->FindMessage(call.method);
        // A method without parameters gets an empty span, and others get this single value.
        std::span<const Value> args(&arg, m->arity > 0 ? 1 : 0);
        if (!m->call(c->type()->self(c), args)) {
            Log::Warning("Wrong argument for " + c->type()->name + "." + call.method + " on " + c->name());
        }
    }
    for (size_t i = 0; i < listeners.size(); ++i)
        listeners[i]();
}

bool FieldCodec<CallList>::Load(CallList& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error(j, "expected an array of calls [{\"target\": ..., \"method\": ...}]");
        return false;
    }
    out.calls.clear();
    // Sized once before the loop, because the callbacks below keep references to the elements. The
    // list must not grow or move until they have run.
    out.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        PersistentCall& call = out.calls[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
            ctx.Error(e, "a call needs \"target\" and \"method\"");
            return false;
        }
        const Json& target = e["target"];
        std::string path;
        if (target.is_string()) {
            path = target.get<std::string>();
        } else if (target.is_object() && target.contains("ref") && target["ref"].is_string()) {
            path = target["ref"].get<std::string>();
        } else {
            ctx.Error(target, "expected the target object's path");
            return false;
        }
        call.method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) {
                ctx.Error(e["component"], "expected a class name");
                return false;
            }
            call.component = e["component"].get<std::string>();
        }
        if (e.contains("argument")) {
            const Json& a = e["argument"];
            // Integers are tested before numbers in general, which include them: 3 is stored as an
            // int and 3.5 as a float.
            if (a.is_boolean()) {
                call.argument = a.get<bool>();
            } else if (a.is_number_integer()) {
                call.argument = a.get<int>();
            } else if (a.is_number()) {
                call.argument = a.get<float>();
            } else if (a.is_string()) {
                call.argument = a.get<std::string>();
            } else {
                ctx.Error(a, "an argument is a bool, an integer, a number or a string");
                return false;
            }
        }
        ctx.ResolveObjectLater(target, path, [&call](GameObject* go) {
            call.target = go;
            return go != nullptr;
        });
    }
    return true;
}

void FieldCodec<CallList>::Copy(const CallList& src, CallList& dst, CloneContext& ctx) {
    // Only the stored calls are copied; `listeners` of the destination stay as they are.
    dst.calls = src.calls;
    for (PersistentCall& c : dst.calls) {
        // Replaces the target with the object the clone context maps it to; a result that isn't a
        // GameObject leaves it null.
        if (GameObject* go = c.target.Get())
            c.target = dynamic_cast<GameObject*>(ctx.Map(go));
    }
}

}  // namespace Engine
