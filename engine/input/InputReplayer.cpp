/*
 * Reads a whole input recording into memory, checks it strictly, and hands the frames out one at a
 * time. Load parses the header, then the axis names, then the frame lines, and stops at the first
 * fault with its line number. Next copies the frame at the cursor into the caller's state and
 * moves on; Load puts the cursor back to the start.
 */
#include "engine/input/InputReplayer.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {
// Far beyond any stick, mouse delta or screen position; NaN, infinities and 1e30 are damage.
constexpr float kMaxMagnitude = 1e5f;
// No recording of a real session comes near this; a device or a huge file is refused before reading.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

// Takes one space-separated token and accepts it only if strtof consumes all of it, so "1.5x"
// fails. strtof is used because it understands the hexadecimal floats of a recording. An
// overflowing number becomes infinity and is refused by the finite check.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string token;
    if (!(in >> token))
        return false;
    char* end = nullptr;
    out = std::strtof(token.c_str(), &end);
    return end && *end == '\0' && end != token.c_str() && std::isfinite(out) &&
           std::fabs(out) <= kMaxMagnitude;
}
}  // namespace

bool InputReplayer::Load(const std::string& path, const std::vector<std::string>& axisNames,
                         std::string& error) {
    // The old recording goes first, so after a failed load there are no frames and Next reports
    // the end at once.
    frames.clear();
    next = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": " + (std::filesystem::exists(path, ec) ? "not a regular file" : "cannot be read");
        return false;
    }
    // If the size cannot be read, file_size returns the largest uintmax_t, so that case is refused
    // here too.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = path + ": larger than the " + std::to_string(kMaxFileBytes >> 20) + " MB a recording may be";
        return false;
    }
    // Binary mode keeps carriage returns in the text, so on a file with CRLF line ends the header
    // comparison below fails.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    auto fail = [&](int line, const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        frames.clear();
        return false;
    };
    std::string text;
    int line = 1;
    if (!std::getline(in, text) || text != "quorvane-input 1")
        return fail(1, "not an input recording");

    // With axes P, Q recorded and Q, R mapped, this holds -1, 0. The first pair of values on a
    // frame line is then read and dropped, the second goes to slot 0, and slot 1 keeps its 0.
    std::vector<int> recordedToMapped;  // Recorded axis i feeds mapped axis recordedToMapped[i] (-1: none).
    std::vector<InputFrameState> read;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty())
            continue;
        if (text.rfind("axis ", 0) == 0) {
            if (!read.empty())
                return fail(line, "an axis is declared after the first frame");
            const std::string name = text.substr(5);
            int mapped = -1;
            for (size_t i = 0; i < axisNames.size(); ++i) {
                if (axisNames[i] == name)
                    mapped = static_cast<int>(i);
            }
            recordedToMapped.push_back(mapped);
            continue;
        }
        std::istringstream fields(text);
        std::string word;
        long long frame = 0;
        InputFrameState s;
        s.axes.assign(axisNames.size(), 0.f);
        s.axesRaw.assign(axisNames.size(), 0.f);
        // The frame number only has to parse; playback follows the order of the lines.
        if (!(fields >> word >> frame) || word != "frame")
            return fail(line, "expected \"frame <n> ...\"");
        if (!(fields >> word) || word != "mouse" || !ReadFloat(fields, s.mousePosition.x) ||
            !ReadFloat(fields, s.mousePosition.y))
            return fail(line, "expected \"mouse <x> <y>\" with finite numbers");
        if (!(fields >> word) || word != "axes")
            return fail(line, "expected \"axes\"");
        for (int mapped : recordedToMapped) {
            float value = 0.f, raw = 0.f;
            if (!ReadFloat(fields, value) || !ReadFloat(fields, raw))
                return fail(line, "an axis value is missing or not a finite number within 1e5");
            if (mapped >= 0) {
                s.axes[static_cast<size_t>(mapped)] = value;
                s.axesRaw[static_cast<size_t>(mapped)] = raw;
            }
        }
        if (!(fields >> word) || word != "keys")
            return fail(line, "expected \"keys\"");
        while (fields >> word) {
            // Without a colon substr takes the whole word, and the npos test below then refuses
            // it. A key with nothing after the colon is accepted and sets no flag.
            const size_t colon = word.find(':');
            const KeyCode key = KeyCodeFromName(std::string_view(word).substr(0, colon));
            if (colon == std::string::npos || key == KeyCode::None)
                return fail(line, "\"" + word + "\" is not <KeyCode>:<flags>");
            for (char flag : word.substr(colon + 1)) {
                const size_t k = static_cast<size_t>(key);
                if (flag == 'h') {
                    s.held.set(k);
                } else if (flag == 'd') {
                    s.down.set(k);
                } else if (flag == 'u') {
                    s.up.set(k);
                } else {
                    return fail(line, "\"" + word + "\" has a flag other than h, d or u");
                }
            }
        }
        read.push_back(std::move(s));
    }
    // Frames are handed over only after the last line has parsed, so a partly read file is never
    // played.
    frames = std::move(read);
    return true;
}

bool InputReplayer::Next(InputFrameState& out) {
    if (next >= frames.size()) {
        out.Clear();
        return false;
    }
    const InputFrameState& f = frames[next++];
    out.held = f.held;
    out.down = f.down;
    out.up = f.up;
    out.mousePosition = f.mousePosition;
    // Values are copied into the slots the caller already has, up to the shorter of the two lists.
    for (size_t i = 0; i < out.axes.size() && i < f.axes.size(); ++i) {
        out.axes[i] = f.axes[i];
        out.axesRaw[i] = f.axesRaw[i];
    }
    return true;
}

}  // namespace Engine
