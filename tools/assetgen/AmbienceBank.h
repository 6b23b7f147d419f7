#pragma once

#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// The landscapes' sound beds (sounds/ambience/): 20 s seamless loops of wind with the life of each
// place over it: birdsong in the valley, cicadas and far calls in the canyon, frogs and insects in
// the swamp. Listed in sounds/ambience/manifest.json.
class AmbienceBank {
public:
    static constexpr float kLength = 20.f;
    static void Write(OutputTree& out);
};

}  // namespace Assetgen
