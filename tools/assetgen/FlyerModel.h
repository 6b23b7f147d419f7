#pragma once

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The flying reptile: a crested, long-beaked glider whose wings are two-part membranes; clips "Fly",
// "Run" (the hard-flapping chase), "Idle" (a glide), "Attack1", "Hit1" and "Death1".
class FlyerModel {
public:
    static ModelData Build();
};

}  // namespace Assetgen
