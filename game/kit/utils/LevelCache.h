#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

namespace Gunline {

// One parent object, "GNL_LevelCache", that spawned effects, sounds and hosts are collected under.
// It only tidies the hierarchy; nothing is pooled.
class LevelCache {
public:
    static inline Engine::Ref<Engine::Transform> cache;

    // The parent; made anew when it is missing (never made, or gone with the previous level).
    static Engine::Transform* Cache();
    // Makes the object a child of the cache, keeping its world pose.
    static Engine::GameObject* MoveToCache(Engine::GameObject* obj);
    template <class T>
    requires std::is_base_of_v<Engine::Component, T>
    static T* MoveToCache(T* obj) {
        if (obj)
            MoveToCache(obj->gameObject());
        return obj;
    }
};

}  // namespace Gunline
