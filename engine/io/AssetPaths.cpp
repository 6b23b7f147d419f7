/*
 * Looks up relative asset paths in an ordered list of root folders, where the first root holding
 * the file wins.
 */
#include "engine/io/AssetPaths.h"

#include <filesystem>

namespace Engine {

namespace {
std::vector<std::string>& RootList() {
    static std::vector<std::string> roots;
    return roots;
}

bool IsContained(const std::string& assetPath) {
    std::filesystem::path p(assetPath);
    if (assetPath.empty() || p.is_absolute())
        return false;
    // Compared part by part: "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : p) {
        if (part == "..")
            return false;
    }
    return true;
}
}  // namespace

void AssetPaths::SetRoots(std::vector<std::string> roots) {
    RootList() = std::move(roots);
}

const std::vector<std::string>& AssetPaths::Roots() {
    return RootList();
}

std::string AssetPaths::Resolve(const std::string& assetPath) {
    if (!IsContained(assetPath))
        return {};
    std::error_code ec;
    for (const std::string& root : RootList()) {
        std::filesystem::path full = std::filesystem::path(root) / assetPath;
        // The error code overload keeps an unreadable root from throwing; the search goes on with
        // the next one.
        if (std::filesystem::is_regular_file(full, ec))
            return full.string();
    }
    return {};
}

}  // namespace Engine
