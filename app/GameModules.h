#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/KillTally.h"
#include "app/MenuBot.h"
#include "app/TouchControlsOverlay.h"
#include "app/TouchPlayScope.h"
#include "app/UiInputFeed.h"
#include "app/UnsavedProgressNotice.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsFrameCommit.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIOverlayBridge.h"
#include "engine/ui/UISystem.h"

namespace Quorvane {

// Every engine subsystem the game runs on, created once and plugged into the frame in order:
// UI bridge and layout, renderer (it pumps window events), input, physics, agents, tweens,
// animation, audio, the preference commit.
class GameModules {
public:
    // Opens the window unless `options.headless`; without a display it says so in one line and
    // runs headless instead, which `headless()` then reports.
    GameModules(Engine::Runtime& runtime, const Options& options);
    ~GameModules();

    // True when the desktop session names a display to open a window on.
    static bool HasDisplay();
    // Registers every engine and game component class with the scene loader's registry.
    static void RegisterComponents();

    bool headless() const { return !renderer || renderer->headless(); }
    bool quitRequested() const { return renderer && renderer->quitRequested(); }
    Engine::Renderer* render() const { return renderer.get(); }
    Engine::InputSystem& inputSystem() { return input; }
    const MenuBot& menuBot() const { return frontBot; }

private:
    // A module and where it runs at every frame hook.
    struct ModuleSlot {
        Engine::RuntimeModule* module;
        int order;
    };

    Engine::Runtime& runtime;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::InputSystem input;
    std::unique_ptr<Engine::AudioSystem> audio;
    Engine::PhysicsWorld physics;
    Engine::NavMeshSystem nav;
    Engine::TweenSystem tweens;
    Engine::AnimationSystem animations;
    Engine::UISystem ui;
    Engine::UIOverlayBridge uiBridge{ui};
    UiInputFeed uiInput;
    TouchControlsOverlay touchOverlay{input.touch(), ui.font(true)};
    TouchPlayScope touchScope{input};
    AutoplayBot bot{input};
    MenuBot frontBot{input};
    KillTally kills;
    Engine::PrefsFrameCommit prefsCommit;
    UnsavedProgressNotice unsavedNotice;
    std::vector<ModuleSlot> slots;  ///< Every module plugged in: added forwards, removed backwards.
};

}  // namespace Quorvane
