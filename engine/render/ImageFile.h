#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

// PNG to and from RGBA8 pixels, rows from the top.
// Every function returns false with `error` naming the file and what is wrong; `out` is left as it was.
bool LoadPng(const std::string& path, Texture& out, std::string& error);
// Decodes an image held in memory (an embedded glTF image); `size` bytes at `bytes`.
bool DecodeImage(const uint8_t* bytes, size_t size, Texture& out, std::string& error);
// Writes `w` × `h` RGBA8 pixels (rows from the top) as a PNG file.
bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error);

}  // namespace Engine
