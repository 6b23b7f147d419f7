#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/weapons/EFiringMode.h"
#include "game/kit/weapons/IWeapon.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Gunline {

class ICharacter;
class IWeaponSway;

// What every weapon shares: its holder, firing modes, rate of fire, shot sound, muzzle aim and
// camera shake. A trigger pull passes three stages: decide, perform the shot, produce its effect.
class WeaponBase : public Engine::Behaviour, public virtual IWeapon {
public:
    bool weaponReady = true;                          ///< False while the rate-of-fire wait runs.
    EFiringMode firingMode = EFiringMode::Automatic;  ///< The active mode.
    Engine::Ref<ICharacter> owner;                    ///< Who holds it; found on the first frame.
    int hitMask = 1;                                  ///< Layers its shots may hit.
    std::vector<EFiringMode> firingModes;             ///< Modes the player cycles; the first starts.
    float rateOfFire = 250.f;                         ///< Shots per minute. [Limit: > 0]
    std::shared_ptr<Engine::AudioClip> shotSFX;       ///< Played once per shot.
    float shotDelay = 0.f;                            ///< Single mode only: delay of the final stage, s.
    float minCameraShake = 0.05f;                     ///< Lower bound of a player's shot shake.
    float maxCameraShake = 0.15f;                     ///< Upper bound of the same.
    int firingModeIndex = 0;                          ///< Index of firingMode in firingModes.
    Engine::Ref<Engine::Transform> projectileOuter;   ///< The muzzle. Required.
    bool singleShotReady = true;                      ///< Latch of the non-automatic modes.
    uint8_t shotsNumber = 0;                          ///< Extra shots left in a Double or Triple burst.
    Engine::Ref<Engine::AudioSource> m_Audio;         ///< Plays the weapon's sounds.
    Engine::Ref<IWeaponSway> fpWeaponSway;            ///< The model's motion; player weapons only.

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void StartShooting() override;
    virtual void FirstStageShooting();
    virtual void SecondStageShooting();
    virtual void FinalStageShooting();
    virtual bool checkAmmo() const { return true; }
    virtual void MuzzleToCameraPoint();

    // Trigger released: re-arms the latch once a burst is over.
    void WeaponReset();
    // Cycles the firing mode; false with fewer than two modes.
    bool SwitchShootingMode();
    // The rate-of-fire wait; a Double or Triple burst fires its extra shots at its end.
    Engine::Sequence FireRate(float rateTime);

    bool isPlayerOwned() const;
    bool isNPCOwned() const;

    static void Describe(Engine::TypeInfo<WeaponBase>& t);

protected:
    void StartFireRate(float rateTime);

private:
    Engine::Sequence DelayedShot();
};

}  // namespace Gunline
