/*
 * Takes a trigger pull through its stages and paces the shots. StartShooting checks weaponReady,
 * the first stage applies the firing mode, the second plays sound and animation and aims the
 * muzzle, and the virtual final stage is where a derived weapon adds its strike or shot. FireRate
 * holds weaponReady down between shots and, for the player, fires the rest of a burst. After a
 * shot that is not automatic, WeaponReset has to re-arm singleShotReady before the next pull
 * counts.
 */
#include "game/kit/weapons/WeaponBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/weapons/IWeaponSway.h"
#include "game/kit/weapons/WeaponsManager.h"
#include "game/shared/CreatureDamage.h"

namespace Gunline {

void WeaponBase::Awake() {
    if (!projectileOuter)
        Engine::Log::Error("Projectile Outer is not setup! Erron in: " + gameObject()->name);
    weaponReady = true;
}

void WeaponBase::Start() {
    owner = gameObject()->GetComponentInParent<ICharacter>();
    if (!owner) {
        Engine::Log::Error("Weapon Owner is not found! Error in: " + gameObject()->name);
        return;
    }
    if (owner->isPlayer()) {
        m_Audio = gameObject()->GetComponentInParent<Engine::AudioSource>();
        fpWeaponSway = gameObject()->GetComponentInChildren<IWeaponSway>(true);
        if (!firingModes.empty()) {
            firingModeIndex = 0;
            firingMode = firingModes[0];
        }
    } else if (owner->isNPC()) {
        firingMode = EFiringMode::Automatic;
        m_Audio = gameObject()->GetComponentInChildren<Engine::AudioSource>(true);
        if (!m_Audio) {
            // The character's own voice serves unchanged.
            if (Engine::AudioSource* voice = owner->m_Audio()) {
                m_Audio = voice;
                // Returning here skips the sound setup below, which would alter the source the
                // character speaks with.
                return;
            }
            Engine::Log::Warning("AudioSource is not found! Warning in " + gameObject()->name);
            m_Audio = gameObject()->AddComponent<Engine::AudioSource>();
        }
    }
    if (m_Audio)
        Audio::SetupForSFX(m_Audio.Get());
}

void WeaponBase::OnEnable() {
    // A weapon switched off in the middle of its firing interval comes back ready, without waiting
    // out the rest.
    weaponReady = true;
}

void WeaponBase::StartShooting() {
    if (!weaponReady)
        return;
    if (!projectileOuter) {
        Engine::Log::Error("Projectile Outer is not setup! Erron in: " + gameObject()->name);
        return;
    }
    FirstStageShooting();
}

void WeaponBase::FirstStageShooting() {
    if (firingMode == EFiringMode::Automatic) {
        SecondStageShooting();
        return;
    }
    if (!singleShotReady)
        return;
    // The mode's number less one is what remains after this shot: a mode numbered 3 leaves 2,
    // which FireRate fires one by one.
    shotsNumber = static_cast<uint8_t>(static_cast<int>(firingMode) - 1);
    singleShotReady = false;
    SecondStageShooting();
    Quorvane::CreatureDamage::isFired = true;
}

void WeaponBase::SecondStageShooting() {
    if (Engine::AudioSource* source = m_Audio.Get()) {
        source->pitch = Engine::Time::timeScale;
        if (shotSFX)
            source->PlayOneShot(shotSFX);
    }
    if (isPlayerOwned() && fpWeaponSway)
        fpWeaponSway->PlayFireAnimation();
    // The aim is taken at the pull, before any delay, so the final stage finds the muzzle already
    // turned.
    MuzzleToCameraPoint();
    if (shotDelay > 0.f && firingMode == EFiringMode::Single)
        StartSequence("DelayedShot", DelayedShot());
    else
        FinalStageShooting();
    // rateOfFire counts shots per minute and must be above 0: 600 gives 0.1 s. The interval starts
    // at the pull, so a shotDelay of 0.2 s within an interval of 1 s leaves 0.8 s after the shot
    // itself.
    StartFireRate(60.f / rateOfFire);
}

void WeaponBase::FinalStageShooting() {
    if (!isPlayerOwned())
        return;
    const float intensity = Engine::Random::Range(minCameraShake, maxCameraShake);
    PlayerCamera::ShakeOneShot(intensity);
}

// Turns the muzzle so that shots meet the point under the camera's centre although they start
// beside it. An NPC's muzzle keeps its direction.
void WeaponBase::MuzzleToCameraPoint() {
    if (!isPlayerOwned())
        return;
    PlayerCamera::UpdateHit();
    Engine::Transform* camera = PlayerCamera::m_Transform();
    Engine::Transform* muzzle = projectileOuter.Get();
    if (!camera || !muzzle)
        return;
    const Engine::Vector3 camPos = camera->position();
    if (PlayerCamera::isHitted) {
        const Engine::Vector3 point = PlayerCamera::hitInfo().point;
        // With the muzzle 1 unit from the camera and a wall at 0.5, looking at the hit would turn
        // the muzzle backwards.
        if (glm::distance(muzzle->position(), camPos) < glm::distance(point, camPos)) {
            muzzle->LookAt(point);
            return;
        }
    }
    // Nothing hit, or a wall nearer than the muzzle: aim straight ahead of the camera.
    muzzle->LookAt(camPos + camera->forward() * 25.f);
}

void WeaponBase::WeaponReset() {
    // Waits for the burst to run out, so a new pull cannot restart it halfway.
    if (!singleShotReady && shotsNumber == 0)
        singleShotReady = true;
}

bool WeaponBase::SwitchShootingMode() {
    if (firingModes.size() < 2)
        return false;
    ++firingModeIndex;
    if (firingModeIndex >= static_cast<int>(firingModes.size()))
        firingModeIndex = 0;
    firingMode = firingModes[static_cast<size_t>(firingModeIndex)];
    if (WeaponsManager* manager = WeaponsManager::m_Instance())
        manager->UpdateHud(false);
    return true;
}

void WeaponBase::StartFireRate(float rateTime) {
    StartSequence("FireRate", FireRate(rateTime));
}

Engine::Sequence WeaponBase::FireRate(float rateTime) {
    weaponReady = false;
    float elapsed = 0.f;
    while (elapsed < rateTime) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime;
    }
    weaponReady = true;
    // The rest concerns bursts and weapon changes, which are for the player; an NPC fires
    // automatically and leaves shotsNumber alone.
    if (!isPlayerOwned())
        co_return;
    if (checkAmmo() && shotsNumber != 0) {
        // This starts the next interval as well, so a burst is a chain: with 2 shots left, one is
        // fired here, one after the next interval, and the third interval ends with none.
        SecondStageShooting();
        --shotsNumber;
    }
    // Ammunition is checked again because the burst shot above may have used the last round.
    if (!checkAmmo()) {
        if (WeaponsManager* manager = WeaponsManager::m_Instance())
            manager->ChangeEmptyToFirstAvaliable();
    }
}

Engine::Sequence WeaponBase::DelayedShot() {
    float elapsed = 0.f;
    while (elapsed < shotDelay) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    FinalStageShooting();
}

// False without an owner, so a weapon whose Start found none skips the camera, animation and burst
// steps.
bool WeaponBase::isPlayerOwned() const {
    const ICharacter* o = owner.Get();
    return o && o->isPlayer();
}

bool WeaponBase::isNPCOwned() const {
    const ICharacter* o = owner.Get();
    return o && o->isNPC();
}

void WeaponBase::Describe(Engine::TypeInfo<WeaponBase>& t) {
    t.Field("hitMask", &WeaponBase::hitMask)
        .Field("firingModes", &WeaponBase::firingModes)
        .Field("rateOfFire", &WeaponBase::rateOfFire)
        .Field("shotSFX", &WeaponBase::shotSFX)
        .Field("shotDelay", &WeaponBase::shotDelay)
        .Field("minCameraShake", &WeaponBase::minCameraShake)
        .Field("maxCameraShake", &WeaponBase::maxCameraShake)
        .Field("projectileOuter", &WeaponBase::projectileOuter);
}

}  // namespace Gunline
