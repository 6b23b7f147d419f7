#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/geometry/TerrainData.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace NavTest {

using Engine::Vector3;

// A terrain of `size` x `size` metres centred on the origin, rising `rise` metres from -X to +X.
inline Engine::NavMeshTerrainSource Terrain(float size, float rise = 0.f, int resolution = 41) {
    auto data = std::make_shared<Engine::TerrainData>();
    const float maxHeight = 20.f;
    data->SetResolution(resolution, Vector3(size, maxHeight, size));
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            data->SetHeight(x, z,
                            rise / maxHeight * static_cast<float>(x) / static_cast<float>(resolution - 1));
        }
    }
    return {data, Vector3(-size / 2.f, 0.f, -size / 2.f)};
}

// Ground height of Terrain(size, rise) at world x.
inline float GroundHeight(float size, float rise, float x) {
    return rise * (x + size / 2.f) / size;
}

// The arena most tests walk in: 40 m of gentle slope (1 m over 40 m) with a 12 m wall across the
// middle at z = 0, from x = -6 to 6.
inline Engine::NavMeshBuildInput Arena() {
    Engine::NavMeshBuildInput input;
    input.settings.cellSize = 0.25f;
    input.settings.tileSize = 48;
    input.terrains.push_back(Terrain(40.f, 1.f));
    input.obstacleBoxes.push_back(
        {Vector3(0.f, 1.f, 0.f), Vector3(6.f, 2.f, 0.5f), Engine::Quaternion(1, 0, 0, 0)});
    return input;
}
constexpr float kArenaSize = 40.f;
constexpr float kArenaRise = 1.f;

inline Engine::NavMeshData Bake(const Engine::NavMeshBuildInput& input) {
    Engine::NavMeshData data;
    std::string error;
    EXPECT_TRUE(Engine::NavMeshBuilder::Build(input, data, error)) << error;
    return data;
}

// A flat square of walkable triangles, wound one way or the other.
inline Engine::NavMeshTriangles Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool flip = false) {
    Engine::NavMeshTriangles t;
    t.vertices = {a, b, c, d};
    t.indices = flip ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    return t;
}

}  // namespace NavTest
