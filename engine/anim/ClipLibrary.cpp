/*
 * Maps clip paths to shared clips and file extensions to readers, both for the whole process, and
 * turns the path strings of scene files into clips. A load tries the clip map first, and only a
 * miss splits the path and goes to the reader for its extension. That reader must have been set
 * before the load, while a clip added in code needs none.
 */
#include "engine/anim/ClipLibrary.h"

#include <unordered_map>

#include "engine/reflect/Json.h"

namespace Engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& Clips() {
    static std::unordered_map<std::string, std::shared_ptr<AnimationClip>> clips;
    return clips;
}
std::unordered_map<std::string, ClipLibrary::Loader>& Loaders() {
    static std::unordered_map<std::string, ClipLibrary::Loader> loaders;
    return loaders;
}
}  // namespace

void ClipLibrary::Add(const std::string& path, std::shared_ptr<AnimationClip> clip) {
    Clips()[path] = std::move(clip);
}

void ClipLibrary::SetLoader(const std::string& extension, Loader loader) {
    Loaders()[extension] = std::move(loader);
}

std::shared_ptr<AnimationClip> ClipLibrary::Load(const std::string& path, std::string& error) {
    if (auto it = Clips().find(path); it != Clips().end())
        return it->second;
    // The last '#' splits the path, so "a#b.gltf#Walk" means clip "Walk" of "a#b.gltf". Either
    // half being empty is an error.
    const size_t hash = path.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == path.size()) {
        error = "a clip path is \"file#ClipName\", not \"" + path + "\"";
        return nullptr;
    }
    const std::string file = path.substr(0, hash);
    const std::string clipName = path.substr(hash + 1);
    const size_t dot = file.rfind('.');
    // The dot stays and case counts: loaders are keyed ".gltf", not "gltf".
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    auto loader = Loaders().find(extension);
    if (loader == Loaders().end()) {
        error = "no clip \"" + clipName + "\" is known under \"" + file + "\" and no reader handles \"" +
                extension + "\" files";
        return nullptr;
    }
    std::shared_ptr<AnimationClip> clip = loader->second(file, clipName, error);
    // A failure is not stored, so the next load of this path asks the reader again.
    if (clip)
        Clips()[path] = clip;
    return clip;
}

void ClipLibrary::Clear() {
    Clips().clear();
}

bool FieldCodec<std::shared_ptr<AnimationClip>>::Load(std::shared_ptr<AnimationClip>& out, const Json& j,
                                                      LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error(j, "expected a clip path such as \"models/raptor.gltf#Walk\", or null");
        return false;
    }
    std::string error;
    out = ClipLibrary::Load(j.get<std::string>(), error);
    if (!out)
        ctx.Error(j, error);
    return out != nullptr;
}

}  // namespace Engine
