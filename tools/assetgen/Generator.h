#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/ModelData.h"
#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// Everything the game's content needs, written under one folder: models/, terrain/, textures/, sprites/,
// sounds/ and resources/, each with what it holds listed in a manifest.json where the game asks for one.
class Generator {
public:
    /// Writes the whole set into `out`; false with out.error() set when a file could not be written.
    static bool Run(OutputTree& out);
    /// The models (creatures, weapons, props), built in memory; the contact sheet and tests use them.
    static std::vector<ModelData> Models();
};

}  // namespace Assetgen
