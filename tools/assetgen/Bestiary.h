#pragma once

#include <vector>

#include "tools/assetgen/CreatureTraits.h"

namespace Assetgen {

// The dinosaurs, each told apart at a distance by outline and colour: the four hunters (a lean rust raptor,
// a heavy olive tyrant, a slate horned grazer with an orange frill and a moss-green plated one), the
// sandy crested walker of the routes and the small dark pursuer.
class Bestiary {
public:
    static std::vector<CreatureTraits> All();
};

}  // namespace Assetgen
