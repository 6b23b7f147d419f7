/*
 * Writes input states to a text file, one line for each call. Open starts the file with a format
 * line and the axis names, Write appends a frame, and Close or the destructor finishes the file.
 * The FILE pointer doubles as the open flag, so Write and Close do nothing while it is null.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"

namespace Engine {

InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Open(const std::string& path, const std::vector<std::string>& axisNames,
                         std::string& error) {
    Close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    filePath = path;
    failed = false;
    std::fputs("quorvane-input 1\n", file);
    for (const std::string& name : axisNames)
        std::fprintf(file, "axis %s\n", name.c_str());
    return true;
}

void InputRecorder::Write(long long frame, const InputFrameState& state) {
    if (!file)
        return;
    std::fprintf(file, "frame %lld mouse %a %a axes", frame, static_cast<double>(state.mousePosition.x),
                 static_cast<double>(state.mousePosition.y));
    for (size_t i = 0; i < state.axes.size(); ++i) {
        std::fprintf(file, " %a %a", static_cast<double>(state.axes[i]),
                     static_cast<double>(state.axesRaw[i]));
    }
    std::fputs(" keys", file);
    // A key enters the line if any of its three flags is set, so one released this frame is
    // written although it is no longer held. A key tapped between two frames comes out with the
    // flags "hdu".
    const KeySet any = state.held | state.down | state.up;
    for (int k = 1; k < kKeyCodeCount; ++k) {
        if (!any.test(static_cast<size_t>(k)))
            continue;
        const std::string_view name = KeyCodeName(static_cast<KeyCode>(k));
        std::fprintf(file, " %.*s:%s%s%s", static_cast<int>(name.size()), name.data(),
                     state.held.test(static_cast<size_t>(k)) ? "h" : "",
                     state.down.test(static_cast<size_t>(k)) ? "d" : "",
                     state.up.test(static_cast<size_t>(k)) ? "u" : "");
    }
    // The failure is logged once per opened file; later frames are still attempted.
    if (std::fputc('\n', file) == EOF && !failed) {
        failed = true;
        Log::Error(filePath + ": the input recording could not be written further");
    }
}

void InputRecorder::Close() {
    if (!file)
        return;
    if (std::fclose(file) != 0)
        Log::Error(filePath + ": the input recording could not be finished");
    file = nullptr;
}

}  // namespace Engine
