#pragma once

#include "tools/assetgen/CreatureTraits.h"
#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The clips of a ground dinosaur built by CreatureRig: "Idle", "Walk", "Run", "Attack1", "Attack2",
// "Hit1", "Hit2", "Death1", "Death2" and the menu showcase "Roar" and "Look".
class CreatureClips {
public:
    static void Add(ModelData& model, const CreatureTraits& traits);
};

}  // namespace Assetgen
