// Any bytes as the touch-control mapping file, which is read at start-up.
#include <cstdint>
#include <string>

#include "engine/input/InputMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::InputMapping mapping;
    std::string error;
    mapping.Parse(std::string(reinterpret_cast<const char*>(data), size), "TouchControls.json", error);
    return 0;
}
