/*
 * Casts one aim ray per physics step and turns the collider it meets into crosshair state and, on
 * request, a pickup take. UseItem only sets inputUse; the following FixedUpdate runs UpdateHit,
 * which hands a pickup to PickupActivity and anything else to SetCrosshairColor. Aim state is
 * static, so callers need no instance, but the ray needs the live one for its mask. Shakes run as
 * a single named sequence on the instance, and that sequence reapplies the death pose when it ends
 * with the player dead.
 */
#include "game/kit/player/PlayerCamera.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/IDamageHandler.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/utils/TagsManager.h"

namespace Gunline {

// Awake normally fills the handle; the scene search covers calls made before that or after the
// stored transform is gone. The result is null when no camera exists, so callers test it.
Engine::Transform* PlayerCamera::m_Transform() {
    if (!m_transform) {
        PlayerCamera* found = Engine::FindObjectOfType<PlayerCamera>();
        m_transform = found ? found->transform() : nullptr;
    }
    return m_transform.Get();
}

Engine::Camera* PlayerCamera::secondCamera() {
    PlayerCamera* cam = instance.Get();
    return cam ? cam->m_secondCamera.Get() : nullptr;
}

void PlayerCamera::Awake() {
    stop_raycast = false;
    instance = this;
    m_transform = transform();
    mainCamera = GetComponent<Engine::Camera>();
    m_Audio = GetComponentInChildren<Engine::AudioSource>();
}

void PlayerCamera::FixedUpdate() {
    // The ray goes first because UseOffered reads the dirtHair and crosshairMode it leaves behind;
    // the other order would publish the previous step's offer.
    UpdateHit();
    GNLInputManager::useOffered = UseOffered();
}

void PlayerCamera::UpdateHit() {
    Engine::Transform* t = m_Transform();
    PlayerCamera* cam = instance.Get();
    if (!t || !cam)
        return;
    isHitted = Engine::Physics::Raycast(t->position(), t->forward(), hit, 120.f, cam->hitMask);
    // A miss ends the pickup mode and drops a pending use, but leaves hitCollider at its last
    // value, so isHitted tells whether that value is current.
    if (!isHitted) {
        ResetPickup();
        inputUse = false;
        return;
    }
    hitCollider = hit.collider;
    // The tag is read only when the ray meets another collider, keeping string work out of the step.
    if (taggedCollider.Get() != hit.collider) {
        taggedCollider = hit.collider;
        taggedIsPickup = TagsManager::IsPickup(hit.collider->gameObject()->tag);
    }
    if (taggedIsPickup) {
        // Set before PickupActivity because ResetPickup does nothing while this is false, and a
        // completed use relies on that reset.
        dirtHair = true;
        PickupActivity();
    } else {
        SetCrosshairColor();
        ResetPickup();
        // A use pressed away from any pickup is spent, not kept for the next one looked at.
        inputUse = false;
    }
    // Stored last: PickupActivity and SetCrosshairColor both compare against the collider of the
    // previous step to notice a change.
    prevHitCollider = hitCollider;
}

// A use acts on the tmpPickup found in an earlier step, so a request arriving before any lookup is
// spent without a take. After a use the reset empties tmpPickup, and if the ray still rests on the
// same collider, the next step looks it up again and picks a fresh crosshair for what remains.
void PlayerCamera::PickupActivity() {
    if (inputUse) {
        if (IPickup* pickup = tmpPickup.Get(); pickup && pickup->CheckDistance())
            pickup->PickupItem();
        inputUse = false;
        ResetPickup();
        return;
    }
    // The empty tmpPickup test repeats the lookup on an unchanged collider, which is how a pickup
    // enabled while being looked at gets noticed.
    if (hitCollider != prevHitCollider || !tmpPickup) {
        // Looked up only when the ray moves to another collider; a switched-off pickup (an arrow in
        // flight) is none.
        Pickup* found = hitCollider->gameObject()->GetComponent<Pickup>();
        tmpPickup = found && found->enabled() ? found : nullptr;
        Crosshair::SetColor(ECrosshairColor::Normal);
    }
    IPickup* pickup = tmpPickup.Get();
    if (!pickup || !pickup->CheckDistance())
        return;
    // Worked out again each step while in reach, since health, reserves and the rack can change
    // without the ray moving.
    crosshairMode = ModeFor(*pickup);
    Crosshair::SetPointSprite(crosshairMode);
}

// Predicts what a use would achieve, with Cancel meaning nothing to gain. For a firearm: not owned
// gives Swap when it is a standart type and the rack is crowded, otherwise Hand; owned with 10
// cartridges and room in the reserve gives Ammo; owned with 0 cartridges or a full reserve gives
// Cancel.
ECrosshairMode PlayerCamera::ModeFor(const IPickup& pickup) {
    IWeaponRack* rack = KitLinks::rack.Get();
    switch (pickup.PickupType()) {
        case EPickupType::Health: {
            ICharacter* player = PlayerCharacter::Instance();
            return !player || player->isFull() ? ECrosshairMode::Cancel : ECrosshairMode::Health;
        }
        case EPickupType::Melee:
        case EPickupType::Firearms:
        case EPickupType::Thrown: {
            if (!rack)
                return ECrosshairMode::Cancel;
            const int weapon = pickup.WeaponIndex();
            if (!rack->WeaponIsAvailable(weapon))
                return rack->WeaponTypeIsStandart(weapon) && rack->crowded() ? ECrosshairMode::Swap
                                                                             : ECrosshairMode::Hand;
            // Only reached for a weapon already owned, where its cartridges are the sole gain; a
            // melee pickup therefore ends in Cancel.
            const bool takesAmmo = pickup.PickupType() != EPickupType::Melee && pickup.Amount() > 0 &&
                                   !rack->AmmoIsFull(pickup.AmmoIndex());
            return takesAmmo ? ECrosshairMode::Ammo : ECrosshairMode::Cancel;
        }
        case EPickupType::Ammo:
            return rack && !rack->AmmoIsFull(pickup.AmmoIndex()) ? ECrosshairMode::Ammo
                                                                 : ECrosshairMode::Cancel;
    }
    return ECrosshairMode::Cancel;
}

bool PlayerCamera::UseOffered() {
    return dirtHair && crosshairMode != ECrosshairMode::Point && crosshairMode != ECrosshairMode::Cancel &&
           crosshairMode != ECrosshairMode::None;
}

void PlayerCamera::ResetPickup() {
    // Keeps the sprite from being set again every step while no pickup is in view.
    if (!dirtHair)
        return;
    dirtHair = false;
    tmpPickup = nullptr;
    // Forgetting the previous collider makes the next comparison count as a change, even when the
    // ray returns to the same object.
    prevHitCollider = nullptr;
    crosshairMode = ECrosshairMode::Point;
    Crosshair::SetPointSprite(crosshairMode);
}

// ForAll marks any living damage handler except the player; OnlyCharacters narrows that to living
// NPCs. A target that dies under a resting crosshair keeps its colour until the ray moves to
// another collider.
void PlayerCamera::SetCrosshairColor() {
    const EDamageIndication indication = GameSettings::DamageIndication();
    if (indication == EDamageIndication::OFF || hitCollider == prevHitCollider)
        return;
    // Only when the ray moves to another collider, so the lookup stays out of the steady state.
    const IDamageHandler* handler =
        hitCollider ? hitCollider->gameObject()->GetComponent<IDamageHandler>() : nullptr;
    bool damager = false;
    if (handler && indication == EDamageIndication::ForAll)
        damager = !handler->isPlayer() && handler->isAlive();
    else if (handler && indication == EDamageIndication::OnlyCharacters)
        damager = handler->isNPC() && handler->isAlive();
    Crosshair::SetColor(damager ? ECrosshairColor::Damager : ECrosshairColor::Normal);
}

// A long shake is ignored while another is flagged as running, so repeated calls neither restart
// nor lengthen it.
void PlayerCamera::Shake(float duration, float intensity) {
    PlayerCamera* cam = instance.Get();
    if (!cam || isShaking)
        return;
    isShaking = true;
    cam->StopSequence("StartShake");
    cam->StartSequence("StartShake", cam->StartShake(duration, intensity * 250.f));
}

// Replaces whatever shake is running and leaves isShaking alone. If it cuts a long shake short,
// the flag stays set until this 0.1 second one finishes and clears it.
void PlayerCamera::ShakeOneShot(float intensity) {
    PlayerCamera* cam = instance.Get();
    if (!cam)
        return;
    cam->StopSequence("StartShake");
    cam->StartSequence("StartShake", cam->StartShake(0.1f, intensity * 50.f));
}

Engine::Sequence PlayerCamera::StartShake(float duration, float intensity) {
    Engine::Transform* t = transform();
    const Engine::Vector3 startPos = t->localPosition();
    // Keeps only the yaw, so the shake swings around a level view with no pitch or roll.
    const Engine::Quaternion startRot = Engine::Quat::Euler(0.f, t->localEulerAngles().y, 0.f);
    for (float elapsed = 0.f; elapsed < duration;) {
        elapsed += Engine::Time::deltaTime;
        const float percentComplete = elapsed / duration;
        // Full strength for the first three quarters, then a linear fade: 1 at 75 %, 0.5 at 87.5
        // %, 0 at the end. The clamp also holds it at 0 when the last frame overshoots the
        // duration.
        const float damper = 1.f - Engine::Mathf::Clamp01(4.f * percentComplete - 3.f);
        const float shakeRange = Engine::Random::Range(-intensity, intensity) * damper;
        const Engine::Vector3 targetPos = startPos + Engine::Random::insideUnitSphere() * shakeRange * 0.035f;
        const Engine::Quaternion targetRot =
            startRot * Engine::Quat::Euler(shakeRange * -0.15f, 0.f, shakeRange * 1.75f);
        // Moves only part of the way to each random target, about 3 % per frame at 60 frames a
        // second, which smooths the jitter.
        const float k = Engine::Mathf::Clamp01(2.f * Engine::Time::smoothDeltaTime);
        const Engine::Vector3 p = t->localPosition();
        t->SetLocalPosition(p + (targetPos - p) * k);
        t->SetLocalRotation(Engine::Quat::Slerp(t->localRotation(), targetRot, k));
        co_await Engine::NextFrame();
    }
    isShaking = false;
    // The easing above may have pulled the camera out of the death tilt, so it is applied once
    // more.
    ICharacter* player = PlayerCharacter::Instance();
    if (player && !player->isAlive())
        PlayerDie();
}

void PlayerCamera::PlayerDie() {
    if (Engine::Transform* t = m_Transform())
        t->SetLocalEulerAngles(Engine::Vector3(0.f, 0.f, 64.f));
    if (Engine::Camera* second = secondCamera())
        second->SetEnabled(false);
}

void PlayerCamera::UseItem() {
    if (inputUse || crosshairMode == ECrosshairMode::Cancel)
        return;
    ICharacter* player = PlayerCharacter::Instance();
    if (!player || !player->isAlive() || SwayState::ironsightZooming || SwayState::isChanging ||
        SwayState::isPlaying)
        return;
    // Leaving the sights consumes this press; taking the pickup needs another one after the zoom
    // has ended.
    if (SwayState::ironsightZoomed) {
        if (IWeaponRack* rack = KitLinks::rack.Get())
            rack->IronsightUnzoom();
        return;
    }
    inputUse = true;
}

void PlayerCamera::Describe(Engine::TypeInfo<PlayerCamera>& t) {
    t.Field("hitMask", &PlayerCamera::hitMask).Field("m_secondCamera", &PlayerCamera::m_secondCamera);
}

}  // namespace Gunline
