/*
 * Adds magazines, reloading, spread and muzzle effects to the shooting stages of WeaponBase. The
 * first stage decides whether a player's weapon fires, clicks empty or reloads; the second takes
 * the round and starts the flash; the final one spawns projectiles and a shell, and reloads an
 * emptied magazine. Rounds live in the current projectile slot, and Reloading() refills it from
 * the shared AmmoBackpack. The isReloading flag keeps shots and a second reload out while that
 * sequence runs.
 */
#include "game/kit/weapons/Firearms.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/WeaponInformer.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/IWeaponSway.h"
#include "game/kit/weapons/Projectile.h"
#include "game/kit/weapons/Shell.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Gunline {

void Firearms::ProjectileSlot::Describe(Engine::TypeInfo<ProjectileSlot>& t) {
    t.Field("ammoIndex", &ProjectileSlot::ammoIndex)
        .Field("currentAmmo", &ProjectileSlot::currentAmmo)
        .Field("projectileObject", &ProjectileSlot::projectileObject);
}

void Firearms::Awake() {
    WeaponBase::Awake();
    // A scene that lists no types still gets the one empty slot a new firearm has.
    if (projectiles.empty())
        projectiles.emplace_back();
    projectileIndex = 0;
    shotParticle = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
    if (shotParticle) {
        // The effect must neither start by itself nor repeat, since MuzzleFlash() plays it once
        // per shot.
        shotParticle->playOnAwake = false;
        shotParticle->loop = false;
    }
    shotLight = gameObject()->GetComponentInChildren<Engine::Light>(true);
    if (shotLight)
        shotLight->SetEnabled(false);
    // These are the rest angles that FinalStageShooting returns to after the spread has turned the
    // outer.
    if (projectileOuter)
        nativeOuterAngles = projectileOuter->localEulerAngles();
}

void Firearms::OnEnable() {
    weaponReady = true;
    // Reloading() clears this flag only at its very end, so a reload that was cut short would
    // otherwise go on blocking shots and new reloads.
    isReloading = false;
}

void Firearms::FirstStageShooting() {
    if (isPlayerOwned()) {
        // The empty magazine is handled before the isReloading test. That is harmless during a
        // reload, because StartReloading() returns at once if one is running.
        if (!infiniteAmmo && currentSlot().currentAmmo <= 0) {
            if (AmmoBackpack::IsEmpty(currentSlot().ammoIndex)) {
                if (m_Audio) {
                    m_Audio->pitch = Engine::Time::timeScale;
                    if (emptySFX)
                        m_Audio->PlayOneShot(emptySFX);
                }
                StartFireRate(0.75f);
            } else {
                StartReloading();
            }
            return;
        }
        if (isReloading)
            return;
        WeaponBase::FirstStageShooting();
    } else if (isNPCOwned()) {
        // An NPC skips the ammunition and reload tests, and the second stage takes no round from
        // it either.
        SecondStageShooting();
    }
}

void Firearms::SecondStageShooting() {
    if (isPlayerOwned()) {
        // Infinite ammunition leaves the count as it is, but the HUD is still given the number.
        if (!infiniteAmmo)
            --currentSlot().currentAmmo;
        WeaponInformer::UpdateCurrentAmmoInfo(currentSlot().currentAmmo);
    }
    // MuzzleFlash() uses both the particle system and the light at its start without testing them,
    // so it needs both.
    if (shotParticle && shotLight)
        StartSequence("MuzzleFlash", MuzzleFlash());
    WeaponBase::SecondStageShooting();
}

void Firearms::MuzzleToCameraPoint() {
    WeaponBase::MuzzleToCameraPoint();
    // Scatters the aim at random, 1.2 times as wide around X as around Y. A dispersion of 5 turns
    // the outer by at most 0.24 around X and 0.2 around Y.
    const float a = Engine::Random::Range(-dispersion, dispersion);
    const float b = Engine::Random::Range(-1.2f * dispersion, 1.2f * dispersion);
    if (projectileOuter)
        projectileOuter->Rotate(Engine::Vector3(b / 25.f, a / 25.f, 0.f), Engine::Space::Self);
}

void Firearms::FinalStageShooting() {
    if (currentSlot().projectileObject) {
        // Any count below 2, including 0, fires one projectile with the aim as it stands.
        if (projectilesPerShot < 2) {
            Projectile::SpawnFromWeapon(this);
            projectileOuter->SetLocalEulerAngles(nativeOuterAngles);
        } else {
            for (int i = 0; i < projectilesPerShot; ++i) {
                // Each projectile is aimed and scattered anew. The angles are put back after each
                // spawn because Rotate() adds to the current ones, and the offsets would otherwise
                // pile up.
                MuzzleToCameraPoint();
                Projectile::SpawnFromWeapon(this);
                projectileOuter->SetLocalEulerAngles(nativeOuterAngles);
            }
        }
        Shell::SpawnFromWeapon(this);
    } else {
        Engine::Log::Error("ERROR: Projectile is not setup! Error in: " + gameObject()->name);
    }
    WeaponBase::FinalStageShooting();
    // Reloads as soon as the last round has left, without waiting for another trigger pull,
    // provided the reserve has something to give.
    if (isPlayerOwned() && !infiniteAmmo && currentSlot().currentAmmo <= 0 &&
        !AmmoBackpack::IsEmpty(currentSlot().ammoIndex))
        StartReloading();
}

void Firearms::StartReloading() {
    // Refuses while a reload runs, when the magazine is full or when the reserve is empty. The
    // sequence itself sets isReloading as its first step.
    if (isReloading || currentSlot().currentAmmo >= maxAmmo || AmmoBackpack::IsEmpty(currentSlot().ammoIndex))
        return;
    StartSequence("Reloading", Reloading());
}

bool Firearms::SwitchProjectileType() {
    if (projectiles.size() < 2)
        return false;
    // Wraps round: with three slots, index 2 is followed by 0. Each slot keeps its own round
    // count, so no rounds move on a switch.
    ++projectileIndex;
    if (projectileIndex >= static_cast<int>(projectiles.size()))
        projectileIndex = 0;
    if (WeaponsManager* manager = WeaponsManager::m_Instance())
        manager->UpdateHud(false);
    return true;
}

Engine::Sequence Firearms::MuzzleFlash() {
    // Stopping first lets the effect start over when the previous shot's is still playing.
    shotParticle->Stop();
    shotParticle->Play();
    shotLight->SetEnabled(true);
    const float lifetime = shotParticle->startLifetime;
    float elapsed = 0.f;
    // Keeps the light on for the particles' lifetime, in whole frames: 0.1 s at 0.04 s per frame
    // takes three.
    while (elapsed < lifetime) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    // The light is tested again because it may have gone during the waits.
    if (shotLight)
        shotLight->SetEnabled(false);
}

Engine::Sequence Firearms::Reloading() {
    isReloading = true;
    singleShotReady = true;
    if (fpWeaponSway)
        fpWeaponSway->IronsightUnzoom();
    // Holds the reload back until both sway flags are clear; isReloading is already set, so the
    // weapon stays blocked meanwhile.
    while (SwayState::ironsightZooming || SwayState::isPlaying)
        co_await Engine::NextFrame();

    // A negative clip length means there is no reload animation. A 2 s animation with a 1.5 s
    // sound gives 1.5, either one alone gives its own length, and with neither the time stays
    // 0.15.
    float reloadTime = 0.15f;
    const float clipLength = fpWeaponSway ? fpWeaponSway->ReloadClipLength() : -1.f;
    if (clipLength >= 0.f)
        reloadTime = clipLength;
    if (reloadSFX)
        reloadTime = clipLength >= 0.f ? std::min(clipLength, reloadSFX->length()) : reloadSFX->length();

    if (fpWeaponSway)
        fpWeaponSway->PlayReloadAnimation();
    if (m_Audio) {
        m_Audio->pitch = Engine::Time::timeScale;
        if (reloadSFX)
            m_Audio->PlayOneShot(reloadSFX);
    }
    // No rounds move until this wait is over, so a reload that is broken off here leaves magazine
    // and reserve unchanged.
    float elapsed = 0.f;
    while (elapsed < reloadTime) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }

    // The slot is fetched after the wait, so it is the one selected at this moment.
    ProjectileSlot& slot = currentSlot();
    // With maxAmmo 30, 10 rounds loaded and 50 in reserve, 20 are missing: the slot ends at 30 and
    // the reserve at 30. With only 12 in reserve the slot ends at 22 and the reserve at 0.
    const int missing = std::max(0, maxAmmo - slot.currentAmmo);
    int reserve = AmmoBackpack::GetCurrentAmmo(slot.ammoIndex);
    slot.currentAmmo += std::min(std::max(0, reserve), missing);
    reserve = std::max(0, reserve - missing);
    AmmoBackpack::SetCurrentAmmo(slot.ammoIndex, reserve);

    WeaponInformer::UpdateCurrentAmmoInfo(slot.currentAmmo);
    WeaponInformer::UpdateAllAmmoInfo(reserve);
    isReloading = false;
}

void Firearms::Describe(Engine::TypeInfo<Firearms>& t) {
    t.Base<WeaponBase>()
        .Field("infiniteAmmo", &Firearms::infiniteAmmo)
        .Field("maxAmmo", &Firearms::maxAmmo)
        .Field("addDamage", &Firearms::addDamage)
        .Field("addSpeed", &Firearms::addSpeed)
        .Field("dispersion", &Firearms::dispersion)
        .Field("projectilesPerShot", &Firearms::projectilesPerShot)
        .Field("emptySFX", &Firearms::emptySFX)
        .Field("reloadSFX", &Firearms::reloadSFX)
        .Field("shelloutForce", &Firearms::shelloutForce)
        .Field("shellOuter", &Firearms::shellOuter)
        .Field("projectiles", &Firearms::projectiles);
}

}  // namespace Gunline
