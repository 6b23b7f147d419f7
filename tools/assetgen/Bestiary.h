#pragma once

#include <vector>

#include "tools/assetgen/CreatureTraits.h"

namespace Assetgen {

// The four ground dinosaurs, each told apart at a distance by outline and colour: a lean rust raptor, a
// heavy olive tyrant, a slate horned grazer with an orange frill and a moss-green plated one.
class Bestiary {
public:
    static std::vector<CreatureTraits> All();
};

}  // namespace Assetgen
