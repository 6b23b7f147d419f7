/*
 * Fills the engine's registry with the front-end component types, each under a text name that
 * equals its class name. The function keeps no state of its own and touches nothing but the
 * registry passed in, which it takes by reference and does not own.
 */
#include "game/frontend/FrontendComponents.h"

#include "engine/reflect/Registry.h"
#include "game/frontend/ActivateInteraction.h"
#include "game/frontend/AdAvailability.h"
#include "game/frontend/ControlsHelper.h"
#include "game/frontend/DontDestroy.h"
#include "game/frontend/FirstScript.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Loading.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MouseLock.h"
#include "game/frontend/MouseLook1.h"
#include "game/frontend/PanelSwitch.h"
#include "game/frontend/RatingBar.h"
#include "game/frontend/SmoothMouseLook.h"
#include "game/frontend/SplashScript_Legacy.h"
#include "game/frontend/blinkingimage.h"
#include "game/frontend/blinkingtext.h"
#include "game/frontend/checknetwork.h"
#include "game/frontend/metadatas.h"
#include "game/frontend/privacy.h"
#include "game/frontend/wait.h"

namespace Quorvane {

void RegisterFrontendComponents(Engine::Registry& registry) {
    // The string is what scenes refer to, while the template argument is the C++ type. If a class
    // is renamed, keep its string, or scenes that use the old name no longer match an entry.
    registry.Register<MainMenu>("MainMenu");
    registry.Register<wait>("wait");
    registry.Register<privacy>("privacy");
    registry.Register<AdAvailability>("AdAvailability");
    registry.Register<checknetwork>("checknetwork");
    registry.Register<PanelSwitch>("PanelSwitch");
    registry.Register<FirstScript>("FirstScript");
    registry.Register<Loading>("Loading");
    registry.Register<LevelSelection>("LevelSelection");
    registry.Register<RatingBar>("RatingBar");
    registry.Register<blinkingimage>("blinkingimage");
    registry.Register<blinkingtext>("blinkingtext");
    registry.Register<ActivateInteraction>("ActivateInteraction");
    registry.Register<ControlsHelper>("ControlsHelper");
    registry.Register<metadatas>("metadatas");
    // Types with an empty Describe, such as this one, still need their entry here, because it is
    // what ties the name to the class.
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<MouseLock>("MouseLock");
    registry.Register<MouseLook1>("MouseLook1");
    registry.Register<SmoothMouseLook>("SmoothMouseLook");
    registry.Register<SplashScript_Legacy>("SplashScript_Legacy");
}

}  // namespace Quorvane
