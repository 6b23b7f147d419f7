#pragma once

#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// Every sound of the game, synthesised: weapons, impacts per surface, creature voices per animal,
// footsteps per surface, the player's body sounds, the explosion, the UI click and the menu music loop.
// Written as sounds/<group>/<name>.wav with their lengths in sounds/manifest.json.
class SoundBank {
public:
    static void Write(OutputTree& out);
};

}  // namespace Assetgen
