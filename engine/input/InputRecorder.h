#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/InputFrameState.h"

namespace Engine {

// Writes every frame's layer state to a text file (`--record PATH`) that InputReplayer plays back.
//   quorvane-input 1
//   axis <name>            one line per axis, in the mapping's order
//   frame <n> mouse <x> <y> axes <value> <raw> ... keys <KeyCode>:<h|d|u flags> ...
// Floats are written in hexadecimal so a replay reads back exactly the recorded bits.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False with `error` naming the file when it cannot be written.
    bool Open(const std::string& path, const std::vector<std::string>& axisNames, std::string& error);
    void Write(long long frame, const InputFrameState& state);
    void Close();
    bool isOpen() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
    std::string filePath;
    bool failed = false;
};

}  // namespace Engine
