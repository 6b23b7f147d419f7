// Any bytes as a scene file: built off to the side and adopted, or refused, never a crash.
#include <cstdint>

#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderComponents.h"
#include "tests/fuzz/FuzzFile.h"

// libFuzzer calls this once before the first input, so the component types and the asset root are
// registered a single time and shared by all runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoLevel(Engine::LogLevel::Error);
    Engine::RegisterPhysicsComponents(Engine::Registry::Global());
    Engine::RegisterRenderComponents(Engine::Registry::Global());
    Engine::RegisterAudioComponents(Engine::Registry::Global());
    Engine::AssetPaths::SetRoots({QUORVANE_FUZZ_ASSETS});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("scene.json");
    Engine::Log::Capture quiet;
    Engine::Runtime runtime;
    Engine::SceneLoader loader(runtime);
    // Only an accepted scene gets a frame, which lets its components run one step on whatever
    // values the input gave them.
    if (loader.LoadSceneFileNow(file.Write(data, size)))
        runtime.Frame(1.f / 60.f);
    // Runs for refused scenes too, while loader and runtime are still alive, so no object is
    // carried into the next input.
    runtime.DestroyAllObjects();
    return 0;
}
