#include "engine/nav/NavMeshSurface.h"

#include <filesystem>
#include <string>
#include <system_error>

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
    const std::string& folder = system->config().cacheFolder;
    if (!NavMeshCache::LoadOrBuild(input, folder, data, &outcome))
        return false;
    loaded = system->Load(data);
    if (!loaded && outcome == NavMeshCacheOutcome::Loaded) {
        // A cached mesh the navigation refuses is damaged however well it read: bake it again.
        const std::string file = NavMeshCache::FilePath(folder, input.Hash());
        Log::Warning("Navigation cache " + file + " does not load; baking again");
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (!NavMeshCache::LoadOrBuild(input, folder, data, &outcome))
            return false;
        outcome = NavMeshCacheOutcome::Rebuilt;
        loaded = system->Load(data);
    }
    return loaded;
}

void NavMeshSurface::OnDestroy() {
    // The mesh belongs to this level; the next one brings its own.
    if (NavMeshSystem* system = NavMeshSystem::Current(); system && loaded)
        system->Unload();
    loaded = false;
}

}  // namespace Engine
