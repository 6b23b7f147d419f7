#pragma once

#include <string>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// A grid of small software-rendered views of models in chosen poses, for checking the look of the
// generated content without a window or GPU.
class ContactSheet {
public:
    ContactSheet(int columns, int rows, int cellSize, Vector4 background = Vector4(0.78f, 0.84f, 0.88f, 1.f));

    /// Draws `model` posed by `clip` at `time` into cell (column, row); the default view is from the
    /// front-left and above, `yaw` and `pitch` (degrees) turn the camera around the model.
    void Draw(const ModelData& model, const std::string& clip, float time, int column, int row,
              float yaw = -125.f, float pitch = -22.f);
    const Image& image() const { return canvas; }

private:
    int cell;
    Image canvas;
    std::vector<float> depth;
};

}  // namespace Assetgen
