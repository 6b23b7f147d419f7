// Any bytes as a model file under the asset folder: imported or refused, never a crash.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/model/ModelImporter.h"

namespace {
// The path is worked out on the first call and then kept, so set-up and every input use the same
// folder, separate for each process.
std::filesystem::path Root() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quorvane-fuzz-gltf-" + std::to_string(::getpid()));
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoLevel(Engine::LogLevel::Error);
    std::filesystem::create_directories(Root() / "models");
    Engine::AssetPaths::SetRoots({Root().string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner block closes the stream, so the bytes are on file before the importer opens
        // it.
        std::ofstream out(Root() / "models" / "fuzz.gltf", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::Log::Capture quiet;
    Engine::Runtime runtime;
    // Inputs share one file name, so the importer is cleared before the load, lest a template from
    // an earlier input answer for this one.
    Engine::ModelImporter::Clear();
    Engine::ModelImporter::LoadTemplate("models/fuzz.gltf");
    Engine::ModelImporter::Clear();
    return 0;
}
