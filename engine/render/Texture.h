#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// An RGBA8 image on the CPU; the GL backend uploads it again whenever `version` changes.
class Texture {
public:
    enum class Filter { Point, Bilinear, Trilinear };
    enum class Wrap { Repeat, Clamp };

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width × height × 4 bytes, rows from the top.
    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
        ++version;
    }
    void MarkChanged() { ++version; }
    uint64_t version = 1;
};

}  // namespace Engine
