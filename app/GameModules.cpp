#include "app/GameModules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/input/InputMapping.h"
#include "engine/io/UserFolders.h"
#include "engine/model/ModelImporter.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/creatures/CreatureComponents.h"
#include "game/frontend/FrontendComponents.h"
#include "game/kit/input/KitInputComponents.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/utils/KitUtilsComponents.h"
#include "game/kit/weapons/KitWeaponsComponents.h"
#include "game/level/LevelComponents.h"

namespace Quorvane {

namespace {
Engine::NavMeshSystemSettings NavSettings() {
    Engine::NavMeshSystemSettings s;
    s.cacheFolder = Engine::UserFolders::Cache() + "/navcache";
    return s;
}

}  // namespace

// A desktop session names its display; without one SDL would fall back to off-screen drivers.
bool GameModules::HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return true;
    }
    return false;
}

namespace {

std::unique_ptr<Engine::Renderer> OpenRenderer(Options o) {
    if (!o.headless && !GameModules::HasDisplay()) {
        std::fprintf(stderr, "quorvane: no display to open a window on; running headless\n");
        o.headless = true;
    }
    Engine::RendererConfig config;
    config.width = o.width;
    config.height = o.height;
    config.fullscreen = o.fullscreen;
    config.headless = o.headless;
    config.screenshotFolder = Engine::UserFolders::Data() + "/screenshots";
    std::string error;
    std::unique_ptr<Engine::Renderer> r = Engine::Renderer::Create(config, error);
    if (r || o.headless)
        return r;
    std::fprintf(stderr, "quorvane: no display to open a window on (%s); running headless\n", error.c_str());
    config.headless = true;
    return Engine::Renderer::Create(config, error);
}
}  // namespace

GameModules::GameModules(Engine::Runtime& rt, const Options& o)
    : runtime(rt),
      renderer(OpenRenderer(o)),
      input(Engine::InputMapping::LoadOrDefaults()),
      nav(NavSettings()) {
    audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSystem::Options{.headless = headless()});
    if (renderer && renderer->window()) {
        renderer->window()->AddEventListener([this](const void* event) { input.FeedSdlEvent(event); });
    }
    input.SetScreen(Engine::Screen::width(), Engine::Screen::height(), 96.f);
    if (o.touch)
        input.touch().SetForced(true);

    runtime.AddModule(&uiBridge, -20);
    runtime.AddModule(&ui, -10);
    if (renderer) {
        runtime.AddModule(renderer.get(), 0);
        renderer->AddOverlayPass(&touchOverlay, 100);  // Over the UI.
    }
    if (o.autoplay)
        runtime.AddModule(&bot, 4);
    runtime.AddModule(&input, 5);
    runtime.AddModule(&uiInput, 6);
    runtime.AddModule(&physics, 10);
    runtime.AddModule(&nav, 20);
    runtime.AddModule(&tweens, 30);
    runtime.AddModule(&animations, 40);
    runtime.AddModule(audio.get(), 50);
    runtime.AddModule(&kills, 999);
    runtime.AddModule(&prefsCommit, 1000);
    runtime.AddModule(&unsavedNotice, 1001);
}

GameModules::~GameModules() {
    for (Engine::RuntimeModule* m : std::initializer_list<Engine::RuntimeModule*>{
             &uiBridge, &ui, renderer.get(), &bot, &input, &uiInput, &physics, &nav, &tweens, &animations,
             audio.get(), &kills, &prefsCommit, &unsavedNotice}) {
        if (m)
            runtime.RemoveModule(m);
    }
}

void GameModules::RegisterComponents() {
    Engine::Registry& registry = Engine::Registry::Global();
    Engine::RegisterRenderComponents(registry);
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterNavComponents(registry);
    Engine::RegisterAnimComponents(registry);
    Engine::RegisterAudioComponents(registry);
    Engine::RegisterUiComponents(registry);
    Engine::ModelImporter::Install();
    Gunline::RegisterKitUtilsComponents(registry);
    Gunline::RegisterKitPlayerComponents(registry);
    Gunline::RegisterKitInputComponents(registry);
    Gunline::RegisterKitWeaponComponents(registry);
    RegisterCreatureComponents(registry);
    RegisterLevelComponents(registry);
    RegisterFrontendComponents(registry);
}

}  // namespace Quorvane
