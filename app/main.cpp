// quorvane: the game's executable. Parses the command line, wires the engine's backends and runs
// the frame loop, in a window or headless.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunSummary.h"
#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFrameCommit.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/FrontendComponents.h"
#include "game/frontend/MainMenu.h"
#include "game/level/FirstRun.h"
#include "game/level/LevelComponents.h"
#include "game/level/ProgressKeys.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Run(const Quorvane::Options& options) {
    using Clock = std::chrono::steady_clock;
    Quorvane::Options o = options;
    if (!o.headless) {
        std::fprintf(stderr, "quorvane: the game window is not built yet; running headless instead\n");
        o.headless = true;
        if (o.frames < 0 && o.seconds < 0) o.seconds = 10.0;
    }
    if (!o.logPath.empty() && !Engine::Log::SetFile(o.logPath)) {
        std::fprintf(stderr, "quorvane: cannot write the log to %s\n", o.logPath.c_str());
        return 2;
    }
    Engine::AssetPaths::SetRoots({o.assetsDir.empty() ? QUORVANE_ASSETS_DIR : o.assetsDir,
                                  QUORVANE_GENERATED_ASSETS_DIR});
    Engine::Prefs::Open(o.prefsPath.empty() ? Engine::Prefs::DefaultPath() : o.prefsPath);
    Engine::Random::Seed(o.seed);

    Engine::Runtime runtime;
    Engine::SceneLoader loader(runtime);
    Engine::PrefsFrameCommit prefsCommit;
    runtime.AddModule(&prefsCommit, 1000);

    Engine::Registry& registry = Engine::Registry::Global();
    Quorvane::RegisterLevelComponents(registry);
    Quorvane::RegisterFrontendComponents(registry);

    if (!loader.LoadBuildList()) return 1;
    if (o.sceneFile.empty() && o.scene == 2) {
        // Started straight at a level: the store must look as if the menu had run.
        Quorvane::FirstRun::Apply();
        Quorvane::MainMenu::currentLevel =
            o.level > 0 ? o.level : Engine::Prefs::GetInt(Quorvane::ProgressKeys::Level);
    }
    const bool loaded = o.sceneFile.empty() ? runtime.LoadSceneNow(o.scene) : loader.LoadSceneFileNow(o.sceneFile);
    if (!loaded) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Quorvane::RunSummary summary(o.frames);
    const auto start = Clock::now();
    double runSeconds = 0.0;
    while (!g_stop) {
        if (o.frames >= 0 && summary.frames() >= o.frames) break;
        if (o.seconds >= 0 && runSeconds >= o.seconds - 1e-9) break;
        const auto t0 = Clock::now();
        runtime.Frame(o.dt);
        summary.AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        runSeconds += o.dt;
    }
    const double realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    Engine::Prefs::Save();
    if (!o.summaryPath.empty() && !Quorvane::RunSummary::Write(summary.Build(o.seed, realSeconds), o.summaryPath)) {
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Quorvane::Options options;
    std::string error;
    if (!Quorvane::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "quorvane: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Quorvane::HelpText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quorvane %s\n", Quorvane::kVersion);
        return 0;
    }
    return Run(options);
}
