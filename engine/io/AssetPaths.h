#pragma once

#include <string>
#include <vector>

namespace Engine {

// Where asset paths ("scenes/level.json", "templates/raptor.json") are looked up: the shipped
// assets first, then what the build generated. Paths may not climb out of a root.
class AssetPaths {
public:
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // The file for `assetPath` under the first root that has it; empty when none has it or the
    // path is absolute or climbs with "..".
    static std::string Resolve(const std::string& assetPath);
};

}  // namespace Engine
