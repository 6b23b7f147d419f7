// Any bytes as an input recording given to --replay.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputReplayer.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so one file serves all inputs of the process and is deleted at exit; Write replaces
    // the previous input before Load opens the path.
    static const FuzzFile file("replay.txt");
    static const std::vector<std::string> axes = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
    Engine::InputReplayer replayer;
    std::string error;
    replayer.Load(file.Write(data, size), axes, error);
    return 0;
}
