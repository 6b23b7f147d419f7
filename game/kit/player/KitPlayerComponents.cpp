/*
 * Binds the player-side component classes to the string names under which the registry knows them.
 * A single function does it all, and the full class headers are included because each class is
 * passed as a template argument.
 */
#include "game/kit/player/KitPlayerComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/player/BodyAnimation.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/Character.h"
#include "game/kit/player/DamagePoint.h"
#include "game/kit/player/Debris.h"
#include "game/kit/player/Explosion.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/FootstepSFXManager.h"
#include "game/kit/player/Health.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/HudElements.h"
#include "game/kit/player/Ladder.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/player/Respawner.h"
#include "game/kit/player/SmoothFollow.h"

namespace Gunline {

// The string is independent of the C++ class name: renaming a class leaves its registered name
// alone, while changing the string breaks scenes that use it.
void RegisterKitPlayerComponents(Engine::Registry& registry) {
    registry.Register<Health>("Health");
    registry.Register<DamagePoint>("DamagePoint");
    registry.Register<Character>("Character");
    registry.Register<PlayerCharacter>("PlayerCharacter");
    registry.Register<FirstPersonController>("FirstPersonController");
    registry.Register<PlayerCamera>("PlayerCamera");
    registry.Register<CameraHeadBob>("CameraHeadBob");
    // HealthBar has no entry in this list, because it is a plain member that HudElements describes
    // as one of its fields.
    registry.Register<HudElements>("HudElements");
    registry.Register<HitEffect>("HitEffect");
    registry.Register<Explosion>("Explosion");
    registry.Register<Debris>("Debris");
    registry.Register<SmoothFollow>("SmoothFollow");
    registry.Register<Pickup>("Pickup");
    registry.Register<Respawner>("Respawner");
    registry.Register<FootstepSFXManager>("FootstepSFXManager");
    registry.Register<Ladder>("Ladder");
    registry.Register<BodyAnimation>("BodyAnimation");
}

}  // namespace Gunline
