/*
 * Turns the JSON form of a reference into an assignment through a callback, so the field's type
 * stays out of this code. Malformed input is reported to the load context and fails.
 */
#include "engine/core/RefField.h"

#include "engine/reflect/Json.h"

namespace Engine {

bool LoadObjectRef(const Json& j, LoadContext& ctx, std::function<bool(GameObject*)> assign) {
    if (j.is_null()) {
        // The result is ignored: Assign returns false for no object, yet null is valid here.
        assign(nullptr);
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        // True here means the reference was accepted, not that its object was found.
        ctx.ResolveObjectLater(j, j["ref"].get<std::string>(), std::move(assign));
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
        GameObject* root = ctx.LoadTemplate(j, j["template"].get<std::string>());
        if (!root)
            return false;
        if (!assign(root)) {
            ctx.Error(j, "the template's root has no component of the type this field needs");
            return false;
        }
        return true;
    }
    ctx.Error(j, "expected {\"ref\": \"path\"}, {\"template\": \"path\"} or null");
    return false;
}

}  // namespace Engine
