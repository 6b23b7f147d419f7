/*
 * Collects frame times into a histogram of fixed size while the game runs, then turns them into
 * one JSON object together with the clock, the scene, the level, the player, a state hash and the
 * stored preferences. Build reads the totals that earlier AddFrame calls left and changes none of
 * them. Write takes a finished JSON object, so a caller can add keys of its own between the two.
 */
#include "app/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/LevelReport.h"
#include "app/PlayerReport.h"
#include "app/StateHash.h"
#include "app/Version.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Quorvane {

void RunSummary::AddFrame(double milliseconds) {
    const double ms = std::max(milliseconds, 0.0);
    // Capped while still a double, so a huge time can't overflow the cast. 2.5 ms lands in step
    // 2500, 250 ms in the last one, 99999.
    const size_t step =
        static_cast<size_t>(std::min(ms * kStepsPerMs, static_cast<double>(counts.size() - 1)));
    ++counts[step];
    ++frameCount;
    sumMs += ms;
    maxMs = std::max(maxMs, ms);
}

double RunSummary::Percentile(double p) const {
    if (frameCount == 0)
        return 0.0;
    // Ranks count from 1: with 5 frames, p = 0.5 gives ceil(2.5) = 3, the third shortest. A rank
    // of 0 would already be met by an empty first step.
    const int64_t rank =
        std::max<int64_t>(static_cast<int64_t>(std::ceil(p * static_cast<double>(frameCount))), 1);
    int64_t seen = 0;
    for (size_t step = 0; step < counts.size(); ++step) {
        seen += counts[step];
        // The middle of the step stands for its frames. The cap keeps a lone frame of 2.0002 ms
        // from reading 2.0005, above the maximum.
        if (seen >= rank)
            return std::min((static_cast<double>(step) + 0.5) / kStepsPerMs, maxMs);
    }
    return maxMs;
}

Engine::Json RunSummary::Build(uint64_t seed, double realSeconds) const {
    Engine::Json s;
    s["version"] = kVersion;
    s["seed"] = seed;
    s["frames"] = frames();
    s["gameSeconds"] = Engine::Time::time;
    s["realSeconds"] = realSeconds;
    s["frameMs"] = {{"mean", frameCount == 0 ? 0.0 : sumMs / static_cast<double>(frameCount)},
                    {"p50", Percentile(0.5)},
                    {"p99", Percentile(0.99)},
                    {"max", maxMs}};
    s["scene"] = Engine::Runtime::Current() ? Engine::Runtime::Current()->activeSceneIndex() : -1;
    s["timeScale"] = Engine::Time::timeScale;
    if (const Engine::Renderer* renderer = Engine::Renderer::Current(); renderer && !renderer->headless()) {
        const Engine::RenderStats& drawn = renderer->stats();
        s["lastFrame"] = {{"drawCalls", drawn.drawCalls}, {"triangles", drawn.triangles}};
    }
    // A section that comes back null leaves its key out, so readers must test for it.
    if (Engine::Json level = LevelReport::Build(); !level.is_null())
        s["level"] = std::move(level);
    if (Engine::Json player = PlayerReport::Build(); !player.is_null()) {
        // The gun in hand and what its counter reads: where a level's ammunition runs out.
        if (Engine::GameObject* weapon = Gunline::WeaponsManager::weaponGo.Get())
            player["weapon"] = weapon->name;
        // Looked up apart from the weapon's object, so a name can appear without the two counts.
        if (const Gunline::Firearms* gun = Gunline::WeaponsManager::m_Firearm.Get()) {
            player["magazine"] = gun->currentSlot().currentAmmo;
            player["reserve"] = Gunline::AmmoBackpack::GetCurrentAmmo(gun->currentSlot().ammoIndex);
        }
        s["player"] = std::move(player);
    }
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
