/*
 * Creates the shared parent object on demand and reparents objects under it; a null object is
 * simply handed back.
 */
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

Engine::Transform* LevelCache::Cache() {
    if (!cache)
        cache = Engine::GameObject::Create("GNL_LevelCache")->transform();
    return cache.Get();
}

Engine::GameObject* LevelCache::MoveToCache(Engine::GameObject* obj) {
    if (obj)
        obj->transform()->SetParent(Cache(), true);
    return obj;
}

}  // namespace Gunline
