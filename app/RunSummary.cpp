#include "app/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/LevelReport.h"
#include "app/PlayerReport.h"
#include "app/StateHash.h"
#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"

namespace Quorvane {

namespace {
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0.0;
    size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}
}  // namespace

Engine::Json RunSummary::Build(uint64_t seed, double realSeconds) const {
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : sorted)
        sum += v;
    Engine::Json s;
    s["version"] = kVersion;
    s["seed"] = seed;
    s["frames"] = frames();
    s["gameSeconds"] = Engine::Time::time;
    s["realSeconds"] = realSeconds;
    s["frameMs"] = {{"mean", sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size())},
                    {"p50", Percentile(sorted, 0.5)},
                    {"p99", Percentile(sorted, 0.99)},
                    {"max", sorted.empty() ? 0.0 : sorted.back()}};
    s["scene"] = Engine::Runtime::Current() ? Engine::Runtime::Current()->activeSceneIndex() : -1;
    s["timeScale"] = Engine::Time::timeScale;
    if (const Engine::Renderer* renderer = Engine::Renderer::Current(); renderer && !renderer->headless()) {
        const Engine::RenderStats& drawn = renderer->stats();
        s["lastFrame"] = {{"drawCalls", drawn.drawCalls}, {"triangles", drawn.triangles}};
    }
    if (Engine::Json level = LevelReport::Build(); !level.is_null())
        s["level"] = std::move(level);
    if (Engine::Json player = PlayerReport::Build(); !player.is_null())
        s["player"] = std::move(player);
    s["stateHash"] = StateHash::Compute();
    s["prefs"] = Engine::Prefs::Snapshot();
    return s;
}

bool RunSummary::Write(const Engine::Json& summary, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    // Replace rather than throw on a saved string that is not UTF-8.
    if (out)
        out << summary.dump(2, ' ', false, Engine::Json::error_handler_t::replace) << "\n";
    if (!out) {
        Engine::Log::Error("The run summary couldn't be written to " + path);
        return false;
    }
    return true;
}

}  // namespace Quorvane
