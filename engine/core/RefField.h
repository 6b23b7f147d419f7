#pragma once

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Object and component references in scene files:
//   {"ref": "Player/CameraRig"}  an object of the same file (or "./Child" below the field's own object)
//   {"template": "templates/raptor.json"}  a template's root, loaded once per run
//   null  no reference
// A reference to a component type takes that component of the named object.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Assign(Ref<T>& out, GameObject* go) {
        if constexpr (std::is_same_v<T, GameObject>) {
            out = go;
            return go != nullptr;
        } else {
            out = go ? go->GetComponent<T>() : nullptr;
            return static_cast<bool>(out);
        }
    }

    static bool Load(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
            ctx.ResolveObjectLater(j, j["ref"].get<std::string>(),
                                   [&out](GameObject* go) { return Assign(out, go); });
            return true;
        }
        if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
            GameObject* root = ctx.LoadTemplate(j, j["template"].get<std::string>());
            if (!root)
                return false;
            if (!Assign(out, root)) {
                ctx.Error(j, "the template's root has no component of the type this field needs");
                return false;
            }
            return true;
        }
        ctx.Error(j, "expected {\"ref\": \"path\"}, {\"template\": \"path\"} or null");
        return false;
    }

    static void Copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) {
        T* s = src.Get();
        if (!s) {
            dst.Reset();
            return;
        }
        dst = Ref<T>(dynamic_cast<T*>(ctx.Map(dynamic_cast<Object*>(s))));
    }
};

}  // namespace Engine
