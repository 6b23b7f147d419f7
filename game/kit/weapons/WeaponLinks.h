#pragma once

#include <memory>

#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
class Transform;
class Sprite;
struct RaycastHit;
}  // namespace Engine

namespace Gunline {

class ICharacter;

// Where the weapons reach the player camera, the HUD, the player character and the shared sway
// state, all built on top of this library. The player code points these at its own operations
// when it wakes; an unset hook does nothing (reads false, none or 0), so a weapon works alone.
struct WeaponLinks {
    // PlayerCamera: refresh the screen-centre ray, then its hit record.
    static inline void (*updateHit)() = nullptr;
    static inline bool (*isHitted)() = nullptr;
    static inline Engine::Vector3 (*hitPoint)() = nullptr;
    static inline Engine::Transform* (*cameraTransform)() = nullptr;
    static inline void (*shakeOneShot)(float intensity) = nullptr;
    // PlayerCharacter.Instance: its isAlive and m_Transform.
    static inline bool (*playerAlive)() = nullptr;
    static inline Engine::Transform* (*playerTransform)() = nullptr;
    // HudElements: the weapon informer and the crosshair.
    static inline void (*updateCurrentAmmoInfo)(int count) = nullptr;
    static inline void (*updateAllAmmoInfo)(int count) = nullptr;
    static inline void (*updateAmmoIcon)(const std::shared_ptr<Engine::Sprite>& icon) = nullptr;
    static inline void (*updateShootingModeIcon)(int mode) = nullptr;
    static inline void (*setAmmoInformerActive)(bool value) = nullptr;
    static inline void (*updateCrosshairPosition)(float value) = nullptr;
    static inline void (*setCrosshairView)(int view) = nullptr;  ///< 0 is the view None.
    // HitEffect.SpawnHitEffect(hitObject, hit, showHitTexture, showBlood).
    static inline void (*spawnHitEffect)(Engine::GameObject* hitObject, const Engine::RaycastHit& hit,
                                         bool showHitTexture, bool showBlood) = nullptr;
    // IExplosion on a fresh explosion copy: SetHitMask(mask), then StartExplode(owner).
    static inline void (*startExplosion)(Engine::GameObject* explosion, int hitMask,
                                         ICharacter* owner) = nullptr;
    // The Pickup component of an object on or off.
    static inline void (*setPickupEnabled)(Engine::GameObject* obj, bool value) = nullptr;
    // A dropped firearm's Pickup: added when missing with all four values, else only its Amount set.
    static inline void (*setupDropPickup)(Engine::GameObject* obj, int amount, int weaponIndex,
                                          int ammoIndex) = nullptr;
    // SmoothFollow on `camera`: switched on, following `target` from `height`.
    static inline void (*followTarget)(Engine::GameObject* camera, Engine::Transform* target,
                                       float height) = nullptr;

    // FirstPersonWeaponSway's shared state; the sway writes it, the weapons only read it.
    static inline bool isPlaying = false;
    static inline bool isChanging = false;
    static inline bool ironsightZooming = false;
    static inline bool ironsightZoomed = false;
    static inline bool zoom_game = false;
    static inline float moveSpeed = 1.f;

    // Back to no player and a resting sway (between tests and levels).
    static void Reset() {
        updateHit = nullptr;
        isHitted = nullptr;
        hitPoint = nullptr;
        cameraTransform = nullptr;
        shakeOneShot = nullptr;
        playerAlive = nullptr;
        playerTransform = nullptr;
        updateCurrentAmmoInfo = updateAllAmmoInfo = nullptr;
        updateAmmoIcon = nullptr;
        updateShootingModeIcon = nullptr;
        setAmmoInformerActive = nullptr;
        updateCrosshairPosition = nullptr;
        setCrosshairView = nullptr;
        spawnHitEffect = nullptr;
        startExplosion = nullptr;
        setPickupEnabled = nullptr;
        followTarget = nullptr;
        setupDropPickup = nullptr;
        isPlaying = isChanging = ironsightZooming = ironsightZoomed = zoom_game = false;
        moveSpeed = 1.f;
    }
};

}  // namespace Gunline
