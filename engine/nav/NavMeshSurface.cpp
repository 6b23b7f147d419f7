#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSceneSources.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void NavMeshSurface::Describe(TypeInfo<NavMeshSurface>& t) {
    t.Field("settings", &NavMeshSurface::settings);
}

// Start, not Awake: every collider of the scene is awake and in place by then.
void NavMeshSurface::Start() {
    Bake();
}

bool NavMeshSurface::Bake() {
    outcome = NavMeshCacheOutcome::Failed;
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system) {
        Log::Error("NavMeshSurface '" + gameObject()->name +
                   "' has no navigation system to load its mesh into");
        return false;
    }
    NavMeshBuildInput input;
    input.settings = settings;
    NavMeshSceneSources::Gather(input);
    NavMeshData data;
    if (!NavMeshCache::LoadOrBuild(input, system->config().cacheFolder, data, &outcome))
        return false;
    loaded = system->Load(data);
    return loaded;
}

void NavMeshSurface::OnDestroy() {
    // The mesh belongs to this level; the next one brings its own.
    if (NavMeshSystem* system = NavMeshSystem::Current(); system && loaded)
        system->Unload();
    loaded = false;
}

}  // namespace Engine
