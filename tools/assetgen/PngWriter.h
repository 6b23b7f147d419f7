#pragma once

#include <cstdint>
#include <vector>

namespace Assetgen {

// A small PNG encoder of our own: the generator runs at build time and must not need the renderer's
// library (and its window and GL dependencies) just to write pictures.
class PngWriter {
public:
    /// 8-bit RGBA (4 channels) or 16-bit grey (1 channel, values as given) PNG bytes, rows from the top.
    static std::vector<uint8_t> Rgba8(int width, int height, const std::vector<uint8_t>& rgba);
    static std::vector<uint8_t> Grey16(int width, int height, const std::vector<uint16_t>& grey);
};

}  // namespace Assetgen
