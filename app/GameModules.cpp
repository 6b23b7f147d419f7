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
#include "engine/ui/PresentOrder.h"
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

// Where the game's modules run at every frame hook, above the engine's present step (PresentOrder).
struct ModuleOrder {
    /// Presses the menu's buttons by pointer, before the level's bot and the input layer.
    static constexpr int kMenuBot = 3;
    /// Presses this frame's touch controls before the input layer reads them.
    static constexpr int kAutoplay = 4;
    /// Reads the window's events once the renderer has pumped them.
    static constexpr int kInput = 5;
    /// Hands the UI what the input layer has just read.
    static constexpr int kUiInput = 6;
    /// The fixed step's only module; at the end of the frame it takes the poses game code moved.
    static constexpr int kPhysics = 10;
    /// Moves the agents first, so tweens and clips pose from where they stand.
    static constexpr int kAgents = 20;
    /// Before animation, so a clip has the last word on a pose both touch.
    static constexpr int kTweens = 30;
    static constexpr int kAnimation = 40;
    /// Places the listener and the sources after everything has moved.
    static constexpr int kAudio = 50;
    /// Credits the frame's kills to the weapon in hand, once the game code of the frame is done.
    static constexpr int kKillTally = 999;
    /// Once a new scene stands: whether it has a player for the touch controls.
    static constexpr int kTouchScope = 999;
    /// Commits whatever the frame changed.
    static constexpr int kPrefsCommit = 1000;
    /// After the commit, so it says what the commit could not write.
    static constexpr int kUnsavedNotice = 1001;
};
// Among the renderer's overlay passes (the only one). Passes add their quads at the render step, so
// the canvases and the GUI, added later in the frame, draw over the touch controls.
constexpr int kTouchOverlayPass = 100;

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

    if (o.autoplay)
        frontBot.SetCampaign(o.campaign);
    slots = {
        {&uiBridge, Engine::PresentOrder::kUiBridge},
        {&ui, Engine::PresentOrder::kUi},
        {renderer.get(), Engine::PresentOrder::kRenderer},
        {o.autoplay ? &frontBot : nullptr, ModuleOrder::kMenuBot},
        {o.autoplay ? &bot : nullptr, ModuleOrder::kAutoplay},
        {&input, ModuleOrder::kInput},
        {&uiInput, ModuleOrder::kUiInput},
        {&physics, ModuleOrder::kPhysics},
        {&nav, ModuleOrder::kAgents},
        {&tweens, ModuleOrder::kTweens},
        {&animations, ModuleOrder::kAnimation},
        {audio.get(), ModuleOrder::kAudio},
        {&kills, ModuleOrder::kKillTally},
        {&touchScope, ModuleOrder::kTouchScope},
        {&prefsCommit, ModuleOrder::kPrefsCommit},
        {&unsavedNotice, ModuleOrder::kUnsavedNotice},
    };
    for (const ModuleSlot& slot : slots) {
        if (slot.module)
            runtime.AddModule(slot.module, slot.order);
    }
    if (renderer)
        renderer->AddOverlayPass(&touchOverlay, kTouchOverlayPass);
}

GameModules::~GameModules() {
    if (renderer)
        renderer->RemoveOverlayPass(&touchOverlay);
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
        if (slot->module)
            runtime.RemoveModule(slot->module);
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
