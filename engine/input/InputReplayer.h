#pragma once

#include <string>
#include <vector>

#include "engine/input/InputFrameState.h"

namespace Engine {

// Plays a recording of InputRecorder back into the layer (`--replay PATH`), one recorded frame per
// frame. The whole file is read at load, so playback allocates nothing.
class InputReplayer {
public:
    // Reads `path`; axes are matched to `axisNames` by name (a recorded axis no longer mapped is
    // dropped, a mapped axis never recorded reads 0). False with `error` as "path:line: what is wrong".
    bool Load(const std::string& path, const std::vector<std::string>& axisNames, std::string& error);

    // The next recorded frame into `out` (sized for the mapping's axes); false once the recording
    // has run out, with `out` cleared.
    bool Next(InputFrameState& out);
    bool finished() const { return next >= frames.size(); }
    int frameCount() const { return static_cast<int>(frames.size()); }

private:
    std::vector<InputFrameState> frames;
    size_t next = 0;
};

}  // namespace Engine
