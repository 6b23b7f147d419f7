// Any bytes as a texture file.
#include <cstdint>
#include <string>

#include "engine/render/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Texture texture;
    std::string error;
    Engine::DecodeImage(data, size, texture, error);
    return 0;
}
