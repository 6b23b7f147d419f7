/*
 * Fills the hooks of WeaponLinks and PlayerLinks in one pass. Functions whose signatures already
 * fit are assigned by address; lambdas step in where a value must be read at call time, an int
 * turned into an enum, or a null handled. Connect only assigns, so calling it again just sets the
 * same hooks.
 */
#include "app/KitWiring.h"

#include "engine/core/GameObject.h"
#include "game/frontend/SmoothFollow.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/player/Explosion.h"
#include "game/kit/player/HitEffect.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/player/PlayerLinks.h"
#include "game/kit/player/WeaponInformer.h"
#include "game/kit/weapons/WeaponLinks.h"

namespace Quorvane {

void KitWiring::Connect() {
    using Gunline::WeaponLinks;
    WeaponLinks::updateHit = &Gunline::PlayerCamera::UpdateHit;
    // Reads the flag on each call; assigning its value here would freeze it at wiring time.
    WeaponLinks::isHitted = [] { return Gunline::PlayerCamera::isHitted; };
    WeaponLinks::hitPoint = [] { return Gunline::PlayerCamera::hitInfo().point; };
    WeaponLinks::cameraTransform = &Gunline::PlayerCamera::m_Transform;
    WeaponLinks::shakeOneShot = &Gunline::PlayerCamera::ShakeOneShot;
    // Looks the player up on each call, so the hook follows the current instance, and having no
    // player counts as not alive.
    WeaponLinks::playerAlive = [] {
        Gunline::ICharacter* p = Gunline::PlayerCharacter::Instance();
        return p && p->isAlive();
    };
    WeaponLinks::playerTransform = []() -> Engine::Transform* {
        Gunline::ICharacter* p = Gunline::PlayerCharacter::Instance();
        return p ? p->m_Transform() : nullptr;
    };
    WeaponLinks::updateCurrentAmmoInfo = &Gunline::WeaponInformer::UpdateCurrentAmmoInfo;
    WeaponLinks::updateAllAmmoInfo = &Gunline::WeaponInformer::UpdateAllAmmoInfo;
    WeaponLinks::updateAmmoIcon = &Gunline::WeaponInformer::UpdateAmmoIcon;
    WeaponLinks::updateShootingModeIcon = [](int mode) {
        Gunline::WeaponInformer::UpdateShootingModeIcon(mode);
    };
    WeaponLinks::setAmmoInformerActive = &Gunline::WeaponInformer::SetActive;
    WeaponLinks::updateCrosshairPosition = &Gunline::Crosshair::UpdatePosition;
    // The int must hold an ECrosshairView value, since the cast does not check it.
    WeaponLinks::setCrosshairView = [](int view) {
        Gunline::Crosshair::SetActive(static_cast<Gunline::ECrosshairView>(view));
    };
    WeaponLinks::spawnHitEffect = &Gunline::HitEffect::SpawnHitEffect;
    WeaponLinks::startExplosion = [](Engine::GameObject* explosion, int hitMask, Gunline::ICharacter* owner) {
        Gunline::IExplosion* e = explosion ? explosion->GetComponent<Gunline::IExplosion>() : nullptr;
        if (!e)
            return;
        // The mask goes in before StartExplode, so the explosion starts with it in place.
        e->SetHitMask(hitMask);
        e->StartExplode(owner);
    };
    WeaponLinks::followTarget = [](Engine::GameObject* camera, Engine::Transform* target, float height) {
        SmoothFollow* follow = camera ? camera->GetComponent<SmoothFollow>() : nullptr;
        if (!follow)
            return;
        // Target and height are set before enabling, so the follower does not start on old values.
        follow->target = target;
        follow->height = height;
        follow->SetEnabled(true);
    };
    // These links run the other way, and hand over addresses, so the player's side reaches the
    // weapons' own state and not a copy made here.
    Gunline::PlayerLinks::moveSpeed = &WeaponLinks::moveSpeed;
    Gunline::PlayerLinks::ironsightZoomed = &WeaponLinks::ironsightZoomed;
    Gunline::PlayerLinks::ironsightZooming = &WeaponLinks::ironsightZooming;
}

}  // namespace Quorvane
