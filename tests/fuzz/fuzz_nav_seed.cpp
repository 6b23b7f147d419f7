// Bakes a small walled arena and writes it as a navigation cache file: the cache fuzzer's seed.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/TerrainData.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

// Returns 2 for a wrong argument count, 1 when the bake fails and 0 after writing, so a script can
// tell a usage mistake from a failed bake.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_nav_seed OUT.bin\n");
        return 2;
    }
    auto terrain = std::make_shared<Engine::TerrainData>();
    terrain->SetResolution(9, Engine::Vector3(16, 4, 16));
    Engine::NavMeshBuildInput input;
    input.settings.cellSize = 0.5f;
    input.settings.tileSize = 16;
    // The terrain is 16 units wide and deep; moving it by -8 makes it span -8 to 8 on x and z,
    // with the obstacle box at its centre.
    input.terrains.push_back({terrain, Engine::Vector3(-8, 0, -8)});
    input.obstacleBoxes.push_back(
        {Engine::Vector3(0, 1, 0), Engine::Vector3(4, 2, 0.5f), Engine::Quaternion(1, 0, 0, 0)});
    Engine::NavMeshData data;
    std::string error;
    if (!Engine::NavMeshBuilder::Build(input, data, error)) {
        std::fprintf(stderr, "fuzz_nav_seed: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = data.Serialize();
    // The temporary stream closes at the end of this statement, before main returns.
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return 0;
}
