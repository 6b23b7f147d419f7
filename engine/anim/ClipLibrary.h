#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/FieldCodec.h"

namespace Engine {

// Clips by asset path, loaded once per run: "models/raptor.gltf#Walk" is the clip "Walk" of that model.
// File kinds come from loaders set by the modules that read them (the model importer sets ".gltf" and
// ".glb"); clips built in code are added under a path of their own ("procedural/raptor#Walk").
class ClipLibrary {
public:
    // Reads clip `clipName` of the file at `assetPath`; null with `error` set when it cannot.
    using Loader = std::function<std::shared_ptr<AnimationClip>(
        const std::string& assetPath, const std::string& clipName, std::string& error)>;

    static void Add(const std::string& path, std::shared_ptr<AnimationClip> clip);
    static void SetLoader(const std::string& extension, Loader loader);
    // Null with `error` set ("no clip \"Run\" in models/raptor.gltf") when the clip cannot be had.
    static std::shared_ptr<AnimationClip> Load(const std::string& path, std::string& error);
    // Forgets every clip (between tests); loaders stay.
    static void Clear();
};

// A clip field is written as its asset path, or null; copies share the clip.
template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static bool Load(std::shared_ptr<AnimationClip>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<AnimationClip>& src, std::shared_ptr<AnimationClip>& dst,
                     CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
