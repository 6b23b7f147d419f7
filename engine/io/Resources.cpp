/*
 * Turns a resource name into a file under the asset roots and holds the one cache shared by all
 * types.
 */
#include "engine/io/Resources.h"

namespace Engine {

std::string Resources::FindFile(const std::string& path, const std::string& extension) {
    return AssetPaths::Resolve("resources/" + path + extension);
}

std::unordered_map<Resources::Key, std::shared_ptr<void>, Resources::KeyHash>& Resources::Cache() {
    static std::unordered_map<Key, std::shared_ptr<void>, KeyHash> cache;
    return cache;
}

}  // namespace Engine
