/*
 * Looks up fields and messages by name with linear searches, and loads or copies an object by
 * running the functions stored with its fields.
 */
#include "engine/reflect/TypeDescriptor.h"

#include <algorithm>

#include "engine/reflect/Json.h"

namespace Engine {

const FieldInfo* TypeDescriptor::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName)
            return &f;
    }
    return nullptr;
}

const MessageInfo* TypeDescriptor::FindMessage(std::string_view messageName) const {
    for (const MessageInfo& m : messages) {
        if (m.name == messageName)
            return &m;
    }
    return nullptr;
}

bool TypeDescriptor::LoadFields(void* target, const Json& object, LoadContext& ctx,
                                const std::vector<std::string>& skip) const {
    if (!object.is_object()) {
        ctx.Error(object, "expected an object with the fields of " + name);
        return false;
    }
    // Fields are set in the order of the JSON keys and the first failure ends the load, so earlier
    // fields keep their new values: in {"a": 1, "b": 2} with no field b, a is already set.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Skipped keys are passed over before the lookup, so they do not count as unknown.
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end())
            continue;
        const FieldInfo* field = FindField(it.key());
        if (!field) {
            ctx.Error(it.value(), name + " has no field \"" + it.key() + "\"");
            return false;
        }
        if (!field->load(target, it.value(), ctx))
            return false;
    }
    return true;
}

void TypeDescriptor::CopyFields(const void* src, void* dst, CloneContext& ctx) const {
    for (const FieldInfo& f : fields)
        f.copy(src, dst, ctx);
}

}  // namespace Engine
