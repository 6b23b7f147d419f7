#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvane {

// Everything the `quorvane` command line can set.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int scene = 0;           ///< Build index to start at. [Limit: >= 0]
    std::string sceneFile;   ///< A scene outside the build list; wins over `scene`.
    int level = 0;           ///< The level to play at scene 2; 0 takes the highest unlocked. [Limit: 0..30]
    int64_t frames = -1;     ///< Stop after this many frames; -1 runs on.
    double seconds = -1.0;   ///< Stop after frames × dt reaches this; -1 runs on.
    float dt = 1.f / 60.f;   ///< Fixed frame time in headless runs. [Limit: > 0, <= 1]
    bool fixedStep = false;  ///< --dt was given: a window steps on it too, so its run repeats.
    uint64_t seed = 1;
    std::string prefsPath;  ///< Empty: the default store under the user's data folder.
    std::string summaryPath;
    std::string logPath;
    std::string assetsDir;  ///< Empty: the assets the build was made from.
    int width = 1280;       ///< Window size. [Limit: 64..8192]
    int height = 720;       ///< [Limit: 64..8192]
    bool fullscreen = false;
    bool verbose = false;        ///< Echo the debug lines too.
    bool touch = false;          ///< Show the on-screen touch controls from the start.
    bool autoplay = false;       ///< A bot plays through the input layer.
    bool stopOnOutcome = false;  ///< End the run once a result panel shows.
    std::string screenshotPath;  ///< PNG of the last frame.
    std::string recordPath;      ///< Write every frame's input.
    std::string replayPath;      ///< Play a recorded input stream back.
};

// Parses argv; false with `error` naming the option when something is unknown or malformed.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
const char* HelpText();

}  // namespace Quorvane
