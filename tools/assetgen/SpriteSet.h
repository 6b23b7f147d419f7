#pragma once

#include <vector>

#include "tools/assetgen/ModelData.h"
#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// The HUD, radar and menu pictures in one flat style and palette (sprites/...), the decal atlases and
// particle textures (textures/...), and the five gun description pictures (resources/aaa/1..5.png)
// drawn from the weapon models in `weapons` (knife, pistol, crossbow, assault rifle, shotgun).
class SpriteSet {
public:
    static void Write(OutputTree& out, const std::vector<const ModelData*>& weapons);
};

}  // namespace Assetgen
