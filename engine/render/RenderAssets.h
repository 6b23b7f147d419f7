#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/geometry/GeometryFields.h"
#include "engine/geometry/Mesh.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

// Meshes, materials and textures as scene fields, and the caches that let equal descriptions share
// one object (so renderers that look alike batch into one draw):
//   "mesh": {"primitive": "cube" | "sphere" | "cylinder" | "capsule" | "plane" | "quad" | "decal",
//            "segments": 16, "flat": false, "size": 10, "cells": 10}
//   "mesh": "models/tree.gltf"   read by the loader a model module registers with SetMeshLoader
//   "materials": [{"name": "Rock", "color": [r, g, b, a], "texture": <texture>, "lit": true,
//                  "blend": "opaque" | "alpha" | "additive", "vertexColors": false, "doubleSided": false,
//                  "flatShading": false, "textureScale": [1, 1], "textureOffset": [0, 0]}]
//                equal inline descriptions give the same shared material
//   "materials": ["materials/rock.json"]   a material file (the same keys), shared by path
//   <texture>:  "textures/grass.png"  a PNG under the asset folders, shared by path
//               {"generate": "noise", "size": 64, "colors": [[r,g,b,a], ...], "scale": 8, "seed": 1}
//               {"generate": "checker", "size": 64, "colors": [c1, c2], "cells": 8}
//               {"generate": "solid", "color": [r, g, b, a]}   {"generate": "dot", "size": 32}
// Colours are 0..1; alpha may be left out.
class RenderAssets {
public:
    using MeshLoader = std::function<std::shared_ptr<Mesh>(const std::string& assetPath, std::string& error)>;

    // Null with `error` set when the file is missing or unreadable.
    static std::shared_ptr<Texture> LoadTexture(const std::string& assetPath, std::string& error);
    static std::shared_ptr<Texture> GenerateTexture(const Json& description, std::string& error);
    // Null with `error` set for an unknown primitive name.
    static std::shared_ptr<Mesh> Primitive(const std::string& name, int segments, bool flat, float size,
                                           int cells, std::string& error);
    static void SetMeshLoader(MeshLoader loader);

    // Reads one material description (inline object) into `out`; false with `error` naming the key.
    static bool ParseMaterial(const Json& j, Material& out, std::string& error, const Json** errorAt);

    static std::shared_ptr<Texture> White();
    static std::shared_ptr<Texture> SoftDot();
    static std::shared_ptr<Material> DefaultMaterial();

    // Forgets every cached asset (between tests and on shutdown).
    static void Clear();
    // Reads a mesh field: {"primitive": "cube"}, a model path or null (installed as the mesh reader).
    static bool ReadMesh(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Load(std::shared_ptr<Material>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Material>& src, std::shared_ptr<Material>& dst, CloneContext&) {
        dst = src;
    }
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static bool Load(std::shared_ptr<Texture>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Texture>& src, std::shared_ptr<Texture>& dst, CloneContext&) {
        dst = src;
    }
};

// Reads [r, g, b] or [r, g, b, a] (0..1).
bool LoadColor(Vector4& out, const Json& j, LoadContext& ctx);

// Reads the index of one of `count` names, or an integer below `count`.
bool LoadNameIndex(int& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count);

// Enumerations written as names in scene files ("blend": "alpha"); integers still work.
template <class E, size_t N>
bool LoadNamedEnum(E& out, const Json& j, LoadContext& ctx, const char* const (&names)[N]) {
    int index = 0;
    if (!LoadNameIndex(index, j, ctx, names, N))
        return false;
    out = static_cast<E>(index);
    return true;
}

template <>
struct FieldCodec<Material::Blend> : PlainCopy<Material::Blend> {
    static bool Load(Material::Blend& out, const Json& j, LoadContext& ctx) {
        static const char* const kNames[] = {"opaque", "alpha", "additive"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};

}  // namespace Engine
