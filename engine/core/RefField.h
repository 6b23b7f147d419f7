#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Reads a reference written in a scene file (below); `assign` sets the field to an object (or to none)
// and says whether the object fits. Compiled once in RefField.cpp.
bool LoadObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*)> assign);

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
        return LoadObjectRef(j, ctx, [&out](GameObject* go) { return Assign(out, go); });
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
