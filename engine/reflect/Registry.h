#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Component classes by name and by C++ type. Each library registers its classes explicitly
// (RegisterCoreComponents(registry) ...) so no linker can drop a registration.
class Registry {
public:
    static Registry& Global();

    // T derives from Engine::Component and has `static void Describe(TypeInfo<T>&)`.
    template <class T>
    const TypeDescriptor& Register(std::string name) {
        if (const TypeDescriptor* existing = Find(std::type_index(typeid(T))))
            return *existing;
        auto d = std::make_unique<TypeDescriptor>();
        d->name = std::move(name);
        d->type = typeid(T);
        d->create = []() -> Component* { return new T(); };
        d->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        TypeInfo<T> builder(*d);
        T::Describe(builder);
        return Add(std::move(d));
    }

    const TypeDescriptor* Find(std::string_view name) const;
    const TypeDescriptor* Find(std::type_index type) const;

private:
    const TypeDescriptor& Add(std::unique_ptr<TypeDescriptor> d);

    std::unordered_map<std::string, TypeDescriptor*> byName;
    std::unordered_map<std::type_index, std::unique_ptr<TypeDescriptor>> byType;
};

}  // namespace Engine
