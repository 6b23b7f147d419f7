#include "game/frontend/FrontendComponents.h"

#include "engine/reflect/Registry.h"
#include "game/frontend/AdAvailability.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PanelSwitch.h"
#include "game/frontend/checknetwork.h"
#include "game/frontend/privacy.h"
#include "game/frontend/wait.h"

namespace Quorvane {

void RegisterFrontendComponents(Engine::Registry& registry) {
    registry.Register<MainMenu>("MainMenu");
    registry.Register<wait>("wait");
    registry.Register<privacy>("privacy");
    registry.Register<AdAvailability>("AdAvailability");
    registry.Register<checknetwork>("checknetwork");
    registry.Register<PanelSwitch>("PanelSwitch");
}

}  // namespace Quorvane
