#pragma once

#include <memory>
#include <vector>

#include "game/kit/weapons/Projectile.h"
#include "game/kit/weapons/WeaponBase.h"

namespace Engine {
class Light;
class ParticleSystem;
}  // namespace Engine

namespace Gunline {

class Projectile;

// A weapon that fires projectiles: magazines per ammunition type over the shared reserve,
// reloading, aim spread, several projectiles per shot, a muzzle flash and a spent shell.
class Firearms : public WeaponBase {
public:
    // One selectable ammunition type; its magazine count stays with it across switches.
    struct ProjectileSlot {
        int ammoIndex = 0;                         ///< This type's entry in AmmoBackpack.
        int currentAmmo = 15;                      ///< Cartridges in the magazine.
        Engine::Ref<Projectile> projectileObject;  ///< Template spawned per cartridge.
        static void Describe(Engine::TypeInfo<ProjectileSlot>& t);
    };

    bool isReloading = false;                      ///< True while the reload sequence runs.
    bool infiniteAmmo = false;                     ///< Shots never take from magazine or reserve.
    int maxAmmo = 32;                              ///< Magazine capacity of every slot. [Limit: >= 0]
    float addDamage = 0.f;                         ///< Added to each spawned projectile's damage.
    float addSpeed = 0.f;                          ///< Kept for the scenes; the firing path does not read it.
    float dispersion = 50.f;                       ///< Aim spread; /25 gives degrees. [Limit: >= 0]
    int projectilesPerShot = 1;                    ///< Each projectile gets its own spread.
    std::shared_ptr<Engine::AudioClip> emptySFX;   ///< Click with magazine and reserve empty.
    std::shared_ptr<Engine::AudioClip> reloadSFX;  ///< Its length can set the reload time.
    float shelloutForce = 25.f;                    ///< Ejection impulse of the spent shell.
    Engine::Ref<Engine::Transform> shellOuter;     ///< Where the shell leaves the weapon.
    std::vector<ProjectileSlot> projectiles{ProjectileSlot{}};  ///< The selectable types. [Limit: not empty]
    int projectileIndex = 0;                                    ///< Index of currentSlot in projectiles.
    Engine::Vector3 nativeOuterAngles{0.f};                     ///< The muzzle's local angles at creation.
    Engine::Ref<Engine::ParticleSystem> shotParticle;           ///< Muzzle flash particles.
    Engine::Ref<Engine::Light> shotLight;                       ///< Muzzle flash light.

    ProjectileSlot& currentSlot() { return projectiles[static_cast<size_t>(projectileIndex)]; }
    const ProjectileSlot& currentSlot() const { return projectiles[static_cast<size_t>(projectileIndex)]; }
    bool isEmpty() const { return !infiniteAmmo && currentSlot().currentAmmo <= 0; }

    void Awake() override;
    void OnEnable() override;
    void FirstStageShooting() override;
    void SecondStageShooting() override;
    void FinalStageShooting() override;
    bool checkAmmo() const override { return infiniteAmmo || currentSlot().currentAmmo > 0; }
    void MuzzleToCameraPoint() override;
    virtual void StartReloading();

    // Cycles the ammunition type; false with fewer than two types.
    bool SwitchProjectileType();

    static void Describe(Engine::TypeInfo<Firearms>& t);

private:
    Engine::Sequence MuzzleFlash();
    Engine::Sequence Reloading();
};

}  // namespace Gunline
