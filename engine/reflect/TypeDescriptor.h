#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/Contexts.h"
#include "engine/reflect/JsonFwd.h"
#include "engine/reflect/Value.h"

namespace Engine {

class Component;

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const Json& value, LoadContext& ctx)> load;
    std::function<void(const void* src, void* dst, CloneContext& ctx)> copy;
};

struct MessageInfo {
    std::string name;
    int arity = 0;
    // False when the arguments do not fit the method; nothing is called then.
    std::function<bool(void* self, std::span<const Value> args)> call;
};

// Everything the engine knows of one class: its fields (with those of its bases) and its own messages.
class TypeDescriptor {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    Component* (*create)() = nullptr;
    void* (*self)(Component*) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Only methods this class registered itself: inherited registrations do not count.
    const MessageInfo* FindMessage(std::string_view messageName) const;

    // Sets every field named in `object` (a JSON object); an unknown name is an error.
    bool LoadFields(void* target, const Json& object, LoadContext& ctx,
                    const std::vector<std::string>& skip) const;
    void CopyFields(const void* src, void* dst, CloneContext& ctx) const;
};

}  // namespace Engine
