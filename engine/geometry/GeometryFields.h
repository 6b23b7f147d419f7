#pragma once

#include <functional>
#include <memory>

#include "engine/geometry/Mesh.h"
#include "engine/geometry/TerrainData.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

// Meshes and terrains as scene fields, shared by whoever draws or collides with them. How a
// description in a file becomes data is the renderer's to say (primitives, models, height maps);
// it installs its readers here, so physics and navigation read the same fields without it.
struct GeometryFields {
    using MeshReader = std::function<bool(std::shared_ptr<Mesh>&, const Json&, LoadContext&)>;
    using TerrainReader = std::function<bool(std::shared_ptr<TerrainData>&, const Json&, LoadContext&)>;
    static inline MeshReader meshReader;
    static inline TerrainReader terrainReader;
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static bool Load(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx);
    // Copies share the data: a copied dinosaur draws and collides with the same mesh.
    static void Copy(const std::shared_ptr<Mesh>& src, std::shared_ptr<Mesh>& dst, CloneContext&) {
        dst = src;
    }
};

template <>
struct FieldCodec<std::shared_ptr<TerrainData>> {
    // The same description read twice (the terrain and its collider) gives the same data.
    static bool Load(std::shared_ptr<TerrainData>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<TerrainData>& src, std::shared_ptr<TerrainData>& dst,
                     CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
