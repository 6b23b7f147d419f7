// Any bytes as a navigation cache file: refused, or loaded into Detour and queried, never a crash.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoLevel(Engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::NavMeshData mesh;
    std::string error;
    if (!mesh.Deserialize(std::span<const uint8_t>(data, size), error))
        return 0;
    Engine::Log::Capture quiet;
    Engine::NavMeshSystem system;
    if (system.Load(mesh)) {
        // Walk the loaded tiles as an agent would: a nearest point and a path across the mesh.
        const Engine::Vector3 from = mesh.origin, to = mesh.origin + Engine::Vector3(50, 0, 50);
        Engine::NavMeshHit hit;
        system.SamplePosition(from, hit, 100.f);
        Engine::NavMeshPath path;
        system.CalculatePath(from, to, path);
    }
    return 0;
}
