#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// World matrices of a model's nodes with one clip applied at one time, as the game's clip player would
// place them; the contact sheet and the tests read models through it.
class ModelPose {
public:
    /// `clip` may be empty for the rest pose; an unknown clip also gives the rest pose.
    static std::vector<Engine::Matrix4x4> WorldMatrices(const ModelData& model, const std::string& clip,
                                                        float time);
};

}  // namespace Assetgen
