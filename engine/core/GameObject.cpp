/*
 * Keeps a game object's component list and active flag, and answers searches by name or tag. The
 * object owns its components, and its transform sits first in the list. While a runtime is
 * attached, component additions and activity changes are passed to it, and it runs the callbacks;
 * without one they just change the stored state. Searches walk the current runtime's objects and
 * skip those inactive in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Registry.h"

namespace Engine {

// The transform is wired by hand and takes index 0 of `parts`; Runtime::CloneTree relies on that
// when it copies components from index 1.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    xform = new Transform();
    xform->owner = this;
    parts.emplace_back(xform);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Runtime::Current()->CreateObject(std::move(name));
}

void GameObject::Attach(Component* c) {
    // Owner and description are set before registering, because RegisterComponent can call Awake
    // at once.
    c->owner = this;
    c->typeDesc = Registry::Global().Find(std::type_index(typeid(*c)));
    parts.emplace_back(c);
    if (runtime)
        runtime->RegisterComponent(c);
}

Component* GameObject::AddComponent(const TypeDescriptor& type) {
    Component* c = type.create();
    Attach(c);
    return c;
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(parts.begin(), parts.end(), [c](const auto& p) { return p.get() == c; });
    if (it != parts.end())
        parts.erase(it);
}

void GameObject::SetActive(bool value) {
    if (value == isActiveSelf)
        return;
    isActiveSelf = value;
    if (runtime) {
        // A root has no parent to switch it off, so it counts as having an active one.
        Transform* p = xform->parent();
        runtime->PropagateActive(this, p ? p->gameObject()->activeInHierarchy() : true);
    }
}

void GameObject::OnParentChanged() {
    if (runtime) {
        Transform* p = xform->parent();
        runtime->PropagateActive(this, p ? p->gameObject()->activeInHierarchy() : true);
    }
}

void GameObject::SendMessage(std::string_view method, const Value& argument) const {
    const bool hasArgument = argument.kind() != Value::Kind::None;
    // Copy the receivers first: a handler may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : parts) {
        if (c->type() && c->type()->FindMessage(method))
            receivers.emplace_back(c.get());
    }
    // A receiver destroyed by an earlier handler yields null here and is skipped.
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c)
            continue;
        const MessageInfo* m = c->type()->FindMessage(method);
        std::span<const Value> args(&argument, hasArgument ? 1 : 0);
        if (!m->call(c->type()->self(c), args)) {
            Log::Warning("SendMessage " + std::string(method) + " has wrong arguments for " +
                         c->type()->name + " on " + name);
        }
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    // For "Root/Arm/Hand" this is "Root", and the root's transform looks up "Arm/Hand"; without a
    // slash it is the whole name, matched at any depth.
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    Runtime::Current()->ForEachObject([&](GameObject* go) {
        if (found || !go->activeInHierarchy() || go->name != first)
            return;
        if (slash == std::string_view::npos) {
            found = go;
        } else if (!go->transform()->parent()) {
            Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy())
                found = t->gameObject();
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Runtime::Current()->ForEachObject([&](GameObject* go) {
        if (!found && go->activeInHierarchy() && go->tag == tag)
            found = go;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime::Current()->ForEachObject([&](GameObject* go) {
        if (go->activeInHierarchy() && go->tag == tag)
            out.push_back(go);
    });
    return out;
}

}  // namespace Engine
