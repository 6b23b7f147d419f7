#pragma once

#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace Engine {

class GameObject;
class Transform;
class TypeDescriptor;

// A part of one game object. Behaviours add the callbacks; plain components hold data.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;
    // The class description it was registered with; null for unregistered classes.
    const TypeDescriptor* type() const { return typeDesc; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner = nullptr;
    const TypeDescriptor* typeDesc = nullptr;
};

}  // namespace Engine
