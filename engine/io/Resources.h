#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// Assets by path under "resources/": Load<T>("GameSettings") reads resources/GameSettings.json into a
// describable T once and keeps it for the run. Null (with an error in the log) when it cannot be loaded.
class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        Key key{path, std::type_index(typeid(T))};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end())
            return static_cast<T*>(it->second.get());
        std::string file = FindFile(path, ".json");
        if (file.empty()) {
            Log::Error("resources/" + path + ".json:1:1: cannot be found under the asset folders");
            return nullptr;
        }
        auto asset = std::make_shared<T>();
        SceneLoader* loader = SceneLoader::Current();
        if (!loader) {
            Log::Error("resources/" + path + ": no scene loader to read it with");
            return nullptr;
        }
        if (!loader->LoadFields(file, FieldCodec<T>::Descriptor(), asset.get()))
            return nullptr;
        T* raw = asset.get();
        cache[key] = std::move(asset);
        return raw;
    }

    // The file of resources/<path><extension>, or empty.
    static std::string FindFile(const std::string& path, const std::string& extension);
    // Forgets every loaded asset (between tests).
    static void UnloadAll() { Cache().clear(); }

private:
    struct Key {
        std::string path;
        std::type_index type;
        bool operator==(const Key& o) const { return path == o.path && type == o.type; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.path) ^ k.type.hash_code();
        }
    };
    static std::unordered_map<Key, std::shared_ptr<void>, KeyHash>& Cache();
};

}  // namespace Engine
