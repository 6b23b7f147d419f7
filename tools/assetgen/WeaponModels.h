#pragma once

#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The five first-person weapons (roots named as the game's weapon objects: "Crowbar0", "Pistol1",
// "Corossbow6", "AssaultRifle2", "Shotgun3"), their pickups lying on the ground, the projectiles and the
// spent cases. A weapon's first child "Model" carries the clips; "Muzzle" and "ShellExit" are empty nodes.
class WeaponModels {
public:
    static std::vector<ModelData> All();
};

}  // namespace Assetgen
