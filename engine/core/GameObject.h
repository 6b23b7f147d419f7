#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Value.h"

namespace Engine {

class Runtime;

// A named thing in a scene: a tag, a layer, an active flag, a transform and its components.
class GameObject final : public Object {
public:
    // A new active object in the running scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< [Limit: 0..31]

    Transform* transform() const { return xform; }
    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True for objects the runtime updates (not template trees or trees being loaded).
    bool isRegistered() const { return runtime != nullptr; }
    bool keepOnSceneLoad = false;

    template <class T>
    T* AddComponent() {
        auto* c = new T();
        Attach(c);
        return c;
    }
    // Adds a component by its registered description.
    Component* AddComponent(const TypeDescriptor& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : parts) {
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : parts) {
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = xform; t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>())
                return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return parts; }

    // Calls `method` on every component whose own class registered it; no receiver is fine.
    void SendMessage(std::string_view method, const Value& argument = Value()) const;

    // The first active object with this name, or with this path of names "Root/Child".
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    // Active objects with the tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Runtime;
    friend class Transform;
    explicit GameObject(std::string objectName);
    void Attach(Component* c);
    void OnParentChanged();
    void RemoveComponent(Component* c);

    Transform* xform = nullptr;
    std::vector<std::unique_ptr<Component>> parts;
    Runtime* runtime = nullptr;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
    bool destroying = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !isActiveInHierarchy && isRegistered())
        return nullptr;
    if (T* c = GetComponent<T>())
        return c;
    for (int i = 0; i < xform->childCount(); ++i) {
        GameObject* child = xform->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf())
            continue;
        if (T* c = child->GetComponentInChildren<T>(includeInactive))
            return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !isActiveSelf)
        return;
    GetComponents<T>(out);
    for (int i = 0; i < xform->childCount(); ++i) {
        xform->GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace Engine
