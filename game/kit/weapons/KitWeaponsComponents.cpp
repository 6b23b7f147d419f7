/*
 * Fills the caller's registry with the weapon components, tying each class to a text name.
 */
#include "game/kit/weapons/KitWeaponsComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/FirstPersonWeaponSway.h"
#include "game/kit/weapons/Melee.h"
#include "game/kit/weapons/Projectile.h"
#include "game/kit/weapons/SecureCam.h"
#include "game/kit/weapons/Shell.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Gunline {

void RegisterKitWeaponComponents(Engine::Registry& registry) {
    // The text is independent of the class name: renaming a class leaves its key as it was, while
    // changing the text breaks data that still asks for the old one.
    registry.Register<AmmoBackpack>("AmmoBackpack");
    registry.Register<Firearms>("Firearms");
    registry.Register<FirstPersonWeaponSway>("FirstPersonWeaponSway");
    registry.Register<Melee>("Melee");
    registry.Register<Projectile>("Projectile");
    registry.Register<SecureCam>("SecureCam");
    registry.Register<Shell>("Shell");
    registry.Register<WeaponsManager>("WeaponsManager");
}

}  // namespace Gunline
