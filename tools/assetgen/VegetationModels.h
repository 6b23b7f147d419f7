#pragma once

#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The small growth scattered by the thousand over each landscape (plants/): grass tufts, ferns, reeds,
// dry shrubs, cacti, swamp trees, dead trees and pebbles, each a few dozen faces, standing on y = 0.
class VegetationModels {
public:
    static std::vector<ModelData> All();
};

}  // namespace Assetgen
