#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace Quorvane {

// What a run reports at exit (--summary): tests, benchmarks and scripts read these keys.
class RunSummary {
public:
    explicit RunSummary(int64_t expectedFrames) {
        frameMs.reserve(expectedFrames > 0 ? expectedFrames : 4096);
    }

    void AddFrame(double milliseconds) { frameMs.push_back(milliseconds); }
    int64_t frames() const { return static_cast<int64_t>(frameMs.size()); }

    // The summary object; `realSeconds` is wall time, everything else comes from the simulation.
    Engine::Json Build(uint64_t seed, double realSeconds) const;
    // False with a log line when the file cannot be written.
    static bool Write(const Engine::Json& summary, const std::string& path);

private:
    std::vector<double> frameMs;
};

}  // namespace Quorvane
