/*
 * Keeps component descriptors in two maps: the one by type owns them, the one by name points into
 * it.
 */
#include "engine/reflect/Registry.h"

namespace Engine {

Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

const TypeDescriptor* Registry::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const TypeDescriptor* Registry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second.get();
}

// Descriptors live on the heap, so growing the maps moves none of them and returned references
// stay valid.
const TypeDescriptor& Registry::Add(std::unique_ptr<TypeDescriptor> d) {
    TypeDescriptor* raw = d.get();
    byName[raw->name] = raw;
    byType[raw->type] = std::move(d);
    return *raw;
}

}  // namespace Engine
