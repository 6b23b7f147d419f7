#pragma once

#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// Scenery: pines, broadleaf trees, rocks and bushes, a few variants each, standing on y = 0.
class PropModels {
public:
    static std::vector<ModelData> All();
};

}  // namespace Assetgen
