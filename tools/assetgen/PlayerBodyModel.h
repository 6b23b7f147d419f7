#pragma once

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// The hunter's own legs and belly (models/player/body), seen when the player looks down: no head and
// no arms, since the camera sits where the head would be and the weapon view draws the hands. Its
// clips are the ones the game's body animation plays by name: "idle", "walk", "run", "strafeLeft",
// "strafeRight", "crouch", "crouchWalk", "crouchStrafeLeft", "crouchStrafeRight" and "falling".
class PlayerBodyModel {
public:
    static ModelData Build();
};

}  // namespace Assetgen
