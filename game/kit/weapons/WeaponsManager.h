#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/physics/Rigidbody.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/weapons/WeaponBase.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace Engine

namespace Gunline {

class Firearms;
class WeaponBase;

enum class EWeaponType : int32_t { Standart = 0, Keep = 1, Thrown = 2 };
enum class EIronsightingMode : int32_t { Press = 0, Click = 1, Mixed = 2 };

// The player's weapon rack: one current slot, changes with the sway's drop motions, the gun
// shop's choice and purchases on the first frame, and the creature damage of the weapon in hand.
class WeaponsManager : public Engine::Behaviour, public virtual IWeaponsManager, public virtual IWeaponRack {
public:
    struct WeaponSlot {
        bool available = false;                    ///< The player has it and can select it.
        EWeaponType type = EWeaponType::Standart;  ///< Standart counts against maxWeapons.
        Engine::Ref<WeaponBase> weapon;            ///< On a child object of the camera rig.
        Engine::Ref<WeaponBase> subWeapon;         ///< Optional second weapon of the slot.
        Engine::Ref<Engine::Rigidbody> dropout;    ///< Thrown into the world when dropped.
        static void Describe(Engine::TypeInfo<WeaponSlot>& t);
    };

    int maxWeapons = 2;  ///< Clamped on creation to 1..slots.
    std::shared_ptr<Engine::AudioClip> switchWeapon;
    std::shared_ptr<Engine::AudioClip> switchShootingMode;
    std::shared_ptr<Engine::AudioClip> subWeaponOnOff;
    std::shared_ptr<Engine::AudioClip> switchProjectile;
    EIronsightingMode ironsightingMode = EIronsightingMode::Mixed;
    std::vector<WeaponSlot> weapons;  ///< The rack, in slot order.

    static inline Engine::Ref<WeaponsManager> instance;
    static inline Engine::Ref<Engine::GameObject> weaponGo;  ///< Object of the current weapon.
    static inline Engine::Ref<WeaponBase> m_Weapon;          ///< The current weapon.
    static inline Engine::Ref<Firearms> m_Firearm;           ///< The same as a firearm, or none.
    static inline int weaponIndex = -1;                      ///< Current slot; -1 none.
    static inline int weaponsCount = 0;                      ///< Available Standart slots.
    static inline bool isSubweapon = false;
    static inline Engine::Ref<Engine::AudioSource> m_Audio;

    // The rack of the scene, looked up while none is known.
    static WeaponsManager* m_Instance();
    static EIronsightingMode IronsightingMode();
    int size() const { return static_cast<int>(weapons.size()); }
    static bool isMelee() { return !m_Firearm; }
    bool crowded() const override { return weaponsCount >= maxWeapons; }
    // Busy: no weapon, reloading, player dead, zooming or changing.
    static bool bespoken();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void WeaponFire() override;
    void WeaponReset() override;
    void ReloadWeapon() override;
    void SwitchFiremode() override;
    void SwitchAmmotype() override;
    void SwitchToSubWeapon() override;
    void DropCurrentWeapon() override;
    void SelectPreviousWeapon() override;
    void SelectNextWeapon() override;
    void SelectWeaponByIndex(int index) override;
    // The on-screen ZOOM: into or out of the sights of the gun in hand, as a click of the zoom key does.
    void ToggleIronsight();
    void UpdateHud(bool updateAll) override;
    bool PickupWeapon(int index, bool isFArms, int ammoAmount) override;
    bool WeaponIsAvailable(int index) const override;
    bool WeaponTypeIsStandart(int index) const override;
    bool AddAmmo(int ammoIndex, int& amount) override;
    bool AmmoIsFull(int ammoIndex) const override;
    void IronsightUnzoom() override;
    void ChangeEmptyToFirstAvaliable();
    void DropWeapon(int index, int newIndex);
    void FindFirstAvailableWeapon();
    void CalculateWeaponsCount();

    // Back to no rack (between tests and levels).
    static void ResetStatics();

    static void Describe(Engine::TypeInfo<WeaponsManager>& t);

private:
    void SetCurrent(WeaponBase* weapon);
    void StartChange();
    void PlayOnce(const std::shared_ptr<Engine::AudioClip>& clip);
    int FirstAvailableStandart(int except) const;
    Engine::Sequence ChangeWeapon();

    // The current weapon's creature damage and crowbar flag, resolved from its name once per change.
    static inline int currentDamage = -1;  ///< -1: a name that leaves the shared value alone.
    static inline int currentCrow = -1;    ///< -1 unchanged, else 0 or 1.
};

}  // namespace Gunline
