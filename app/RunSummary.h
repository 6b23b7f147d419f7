#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace Quorvane {

// What a run reports at exit (--summary): tests, benchmarks and scripts read these keys.
class RunSummary {
public:
    // Frame times are counted in 1 µs steps up to kMaxMs (longer ones in the last step, the
    // longest kept exactly), so an hour's run keeps the same few hundred kilobytes as a minute's.
    static constexpr int kStepsPerMs = 1000;
    static constexpr int kMaxMs = 100;

    RunSummary() : counts(static_cast<size_t>(kStepsPerMs * kMaxMs), 0) {}

    void AddFrame(double milliseconds);
    int64_t frames() const { return frameCount; }

    // The summary object; `realSeconds` is wall time, everything else comes from the simulation.
    Engine::Json Build(uint64_t seed, double realSeconds) const;
    // False with a log line when the file cannot be written.
    static bool Write(const Engine::Json& summary, const std::string& path);

private:
    // The frame time below which a share `p` of the frames lies, to the step.
    double Percentile(double p) const;

    std::vector<uint32_t> counts;
    int64_t frameCount = 0;
    double sumMs = 0.0;
    double maxMs = 0.0;
};

}  // namespace Quorvane
