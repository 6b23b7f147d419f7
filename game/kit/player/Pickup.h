#pragma once

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/GNLEvent.h"
#include "game/kit/player/IPickup.h"

namespace Engine {
class AudioClip;
class GameObject;
class Transform;
}  // namespace Engine

namespace Gunline {

// Health, a weapon or ammunition lying in the level (or dropped by a dying health); the camera's
// use action takes it when the player is within `pickupDistance`.
class Pickup : public Engine::Behaviour, public virtual IPickup {
public:
    int dropChance = 75;  ///< Percent chance that a dropped copy survives its spawn. [Limit: 0..100]
    EPickupType pickupType = EPickupType::Health;
    float pickupDistance = 1.5f;  ///< Farthest the player may stand to take it. [Limit: >= 0]
    std::shared_ptr<Engine::AudioClip> pickupSound;
    int amount = 10;  ///< Hit points or cartridges carried.
    int ammoIndex = 0;
    int weaponIndex = 0;
    GNLEvent Pickuped;  ///< Raised at every take attempt.

    Engine::Ref<Engine::Transform> m_Transform;
    int nativeAmount = 0;

    // Takes that gave the player something, by pickup type, since the last reset (the run summary).
    static inline std::array<int, kPickupTypeCount> takenByType{};

    EPickupType PickupType() const override { return pickupType; }
    void SetPickupType(EPickupType value) override { pickupType = value; }
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    int AmmoIndex() const override { return ammoIndex; }
    void SetAmmoIndex(int value) override { ammoIndex = value; }
    int WeaponIndex() const override { return weaponIndex; }
    void SetWeaponIndex(int value) override { weaponIndex = value; }
    bool CheckDistance() const override;
    void PickupItem() override;

    void Awake() override;
    // A dropped copy survives with `dropChance` percent, else it is destroyed at once.
    void OnSpawn();
    // Back from a respawn with its starting amount.
    void OnRespawn();

    // A copy of a pickup template left where something fell (up to 1 m aside, up to 1 m above
    // `where` + 0.3), under the level cache and told "OnSpawn" so its drop chance decides.
    static void Drop(Engine::GameObject* original, Engine::Vector3 where);

    // A dropped firearm's pickup: added (tagged, with all four values) when the copy has none, else
    // its amount set to the magazine count and its slot to the one the gun left.
    static void SetupDropped(Engine::GameObject* copy, int magazine, int weaponIndex, int ammoIndex);

    static void Describe(Engine::TypeInfo<Pickup>& t);

private:
    // Into the reserve; Ammo and Thrown pickups then go, a weapon pickup stays with what did not fit.
    bool PickupAmmo();
    void DestroyIt(bool playSound);
    void CountTaken();
};

}  // namespace Gunline
