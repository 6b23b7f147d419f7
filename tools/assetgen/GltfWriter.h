#pragma once

#include <string>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// Writes a ModelData as one self-contained glTF 2.0 text file (the buffer embedded as base64). Models are
// authored in the game's left-handed frame (Y up, +Z forward, metres) and mirrored on X on the way out,
// because glTF is right-handed and the engine's importer mirrors X back: in game they face +Z on y = 0.
class GltfWriter {
public:
    /// The file's text; the same model always gives the same bytes.
    static std::string Write(const ModelData& model);
};

}  // namespace Assetgen
