// quorvane: the game's executable. Parses the command line, wires the engine's subsystems and runs
// the frame loop, in a window or headless.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "app/LevelReport.h"
#include "app/RunSummary.h"
#include "app/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/MainMenu.h"
#include "game/shared/FirstRun.h"
#include "game/shared/StoredProgress.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// A store in a fresh temporary folder, removed with it; none when not `wanted`.
class DemoStore {
public:
    explicit DemoStore(bool wanted) {
        if (!wanted)
            return;
        std::error_code failed;
        std::string pattern =
            (std::filesystem::temp_directory_path(failed) / "quorvane-demo-XXXXXX").string();
        if (failed || !mkdtemp(pattern.data()))
            return;
        folder = pattern;
        file = (folder / "prefs.sqlite3").string();
    }
    ~DemoStore() {
        if (folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    DemoStore(const DemoStore&) = delete;
    DemoStore& operator=(const DemoStore&) = delete;
    const std::string& path() const { return file; }

private:
    std::filesystem::path folder;
    std::string file;
};

// A level started directly must find the store as the menu would have left it.
void PrepareLevel(const Quorvane::Options& o) {
    Quorvane::FirstRun::Apply();
    // A store that finished the campaign (older ones say 31) replays the last level.
    Quorvane::MainMenu::currentLevel =
        o.level > 0 ? Quorvane::StoredProgress::Playable(o.level) : Quorvane::StoredProgress::PlayableLevel();
}

int Run(Quorvane::Options o) {
    using Clock = std::chrono::steady_clock;
    if (!o.logPath.empty() && !Engine::Log::SetFile(o.logPath)) {
        std::fprintf(stderr, "quorvane: cannot write the log to %s\n", o.logPath.c_str());
        return 2;
    }
    Engine::Log::SetEchoLevel(o.verbose ? Engine::LogLevel::Debug : Engine::LogLevel::Info);
    Engine::AssetPaths::SetRoots(
        {o.assetsDir.empty() ? QUORVANE_ASSETS_DIR : o.assetsDir, QUORVANE_GENERATED_ASSETS_DIR});
    // Without a display the bot plays on from the menu, headless, as a demo that ends by itself.
    const bool demo = !o.headless && !Quorvane::GameModules::HasDisplay() && o.sceneFile.empty() &&
                      (o.scene == 0 || o.scene == 2);
    // The bot's wins are not the player's: the demo keeps its progress in a store of its own.
    const DemoStore demoStore(demo && o.prefsPath.empty());
    if (!demoStore.path().empty())
        o.prefsPath = demoStore.path();
    Engine::Prefs::Open(o.prefsPath.empty() ? Engine::Prefs::DefaultPath() : o.prefsPath);
    Engine::Random::Seed(o.seed);

    Engine::Runtime runtime;
    Engine::SceneLoader loader(runtime);
    Quorvane::GameModules::RegisterComponents();
    int status = 0;
    if (demo) {
        o.autoplay = true;
        // One level, unless a campaign asks for more.
        o.stopOnOutcome = o.campaign == 0;
        if (o.frames < 0 && o.seconds < 0)
            o.seconds = o.campaign > 0 ? 600.0 * o.campaign : 600.0;
    }
    {
        Quorvane::GameModules modules(runtime, o);
        if (modules.headless() && !o.headless) {
            o.headless = true;
            if (o.frames < 0 && o.seconds < 0)
                o.seconds = 10.0;  // A run that ends by itself.
        }
        std::string error;
        // The replay is read whole before a recording may create or truncate any file.
        if (!o.replayPath.empty() && !modules.inputSystem().StartReplay(o.replayPath, error)) {
            std::fprintf(stderr, "quorvane: --replay: %s\n", error.c_str());
            return 2;
        }
        if (!o.recordPath.empty() && !modules.inputSystem().StartRecording(o.recordPath, error)) {
            std::fprintf(stderr, "quorvane: --record: %s\n", error.c_str());
            return 2;
        }
        if (!loader.LoadBuildList())
            return 1;
        // A level's scene file (a variant of the level for a picture, say) is played at the level asked for.
        if (o.sceneFile.empty() ? o.scene == 2 : o.level > 0)
            PrepareLevel(o);
        const bool loaded =
            o.sceneFile.empty() ? runtime.LoadSceneNow(o.scene) : loader.LoadSceneFileNow(o.sceneFile);
        if (!loaded)
            return 1;

        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        Quorvane::RunSummary summary;
        const auto start = Clock::now();
        auto last = start;
        double runSeconds = 0.0;
        int wavesShown = 0;
        int framesAfterOutcome = 0;
        while (!g_stop && !modules.quitRequested() && !Engine::Application::quitRequested()) {
            if (o.frames >= 0 && summary.frames() >= o.frames)
                break;
            if (o.seconds >= 0 && runSeconds >= o.seconds - 1e-9)
                break;
            // One more frame after the panel shows, so its labels and the picture are settled.
            if (o.stopOnOutcome && Quorvane::LevelReport::OutcomeShown() && ++framesAfterOutcome > 1)
                break;
            if (modules.menuBot().campaignDone())
                break;
            const auto t0 = Clock::now();
            // A window runs on the clock (clamped so a stall is not one huge step) unless --dt fixes
            // its step; headless always on --dt.
            const float dt = o.headless || o.fixedStep
                                 ? o.dt
                                 : std::clamp(std::chrono::duration<float>(t0 - last).count(), 0.001f, 0.1f);
            last = t0;
            runtime.Frame(dt);
            summary.AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            runSeconds += dt;
            if (demo && Quorvane::LevelReport::Waves() < wavesShown)
                wavesShown = 0;  // The next level has begun.
            if (demo && Quorvane::LevelReport::Waves() > wavesShown) {
                wavesShown = Quorvane::LevelReport::Waves();
                std::printf("quorvane: level %d, wave %d at %.0f s, %d kills so far\n",
                            Quorvane::MainMenu::currentLevel, wavesShown, runSeconds,
                            Quorvane::LevelReport::Kills());
            }
        }
        if (demo) {
            std::printf("quorvane: level %d ends with %s after %.0f s and %d kills\n",
                        Quorvane::MainMenu::currentLevel, Quorvane::LevelReport::Panel(), runSeconds,
                        Quorvane::LevelReport::Kills());
        }
        const double realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!Engine::Prefs::Save() && Engine::Prefs::UnsavedCount() > 0) {
            std::fprintf(stderr, "quorvane: the progress of this run is not saved in %s (%s)\n",
                         Engine::Prefs::Path().c_str(), Engine::Prefs::WriteError().c_str());
            status = 3;
        }
        if (!o.screenshotPath.empty()) {
            if (!modules.render() || !modules.render()->SaveScreenshot(o.screenshotPath, error)) {
                std::fprintf(stderr, "quorvane: --screenshot: %s\n",
                             modules.render() ? error.c_str() : "nothing is drawn in a headless run");
                status = 1;
            }
        }
        if (!o.summaryPath.empty()) {
            Engine::Json built = summary.Build(o.seed, realSeconds);
            if (o.campaign > 0 || modules.menuBot().hasReport())
                built["campaign"] = modules.menuBot().Summary();
            if (!Quorvane::RunSummary::Write(built, o.summaryPath))
                status = 1;
        }
        runtime.DestroyAllObjects();  // While the subsystems they use still exist.
    }
    Engine::Prefs::Close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Piped or redirected, the progress lines keep their place among the log's unbuffered ones.
    if (!isatty(fileno(stdout)))
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
