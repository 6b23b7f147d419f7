/*
 * Keeps one weapon in hand out of the slots of a rack and turns input calls into actions on it. A
 * change takes two steps: a method sets weaponIndex and calls StartChange(), then the
 * ChangeWeapon() sequence waits for the sway and moves m_Weapon, weaponGo and m_Firearm to that
 * slot. In between, weaponIndex already names the new slot while m_Weapon is still the old weapon.
 * The current weapon, index and count are static, so they outlive a level and Awake() has to set
 * them afresh. The slots' available flags are the source of weaponsCount, which
 * CalculateWeaponsCount() refreshes after they change.
 */
#include "game/kit/weapons/WeaponsManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/player/WeaponInformer.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/FirstPersonWeaponSway.h"
#include "game/kit/weapons/IWeaponSway.h"
#include "game/kit/weapons/Projectile.h"
#include "game/kit/weapons/WeaponBase.h"
#include "game/shared/CreatureDamage.h"
#include "game/shared/LevelFlags.h"

namespace Gunline {

namespace {

// The per-hit creature damage and the crowbar flag of the rack's weapons, by object name.
struct NamedWeapon {
    // Compared whole with the object's name: a renamed object finds no row and leaves both current
    // values at -1.
    std::string_view name;
    int damage;
    bool crowbar;
};
constexpr NamedWeapon kNamedWeapons[] = {
    {"Crowbar0", 50, true},   {"Pistol1", 50, false},     {"AssaultRifle2", 80, false},
    {"Shotgun3", 300, false}, {"Corossbow6", 100, false},
};

// A level without a player has nobody dead, so the rack still works on its own.
bool PlayerDead() {
    const ICharacter* player = PlayerCharacter::Instance();
    return player && !player->isAlive();
}

// Accepts null and may return null, so a caller can look up and test the sway in one condition.
IWeaponSway* SwayOf(Engine::GameObject* go) {
    return go ? go->GetComponentInChildren<IWeaponSway>(true) : nullptr;
}

}  // namespace

void WeaponsManager::WeaponSlot::Describe(Engine::TypeInfo<WeaponSlot>& t) {
    t.Field("available", &WeaponSlot::available)
        .Field("type", &WeaponSlot::type)
        .Field("weapon", &WeaponSlot::weapon)
        .Field("subWeapon", &WeaponSlot::subWeapon)
        .Field("dropout", &WeaponSlot::dropout);
}

// Awake() fills instance, so the scene search runs only while the reference is empty, and only
// when a runtime exists to search in.
WeaponsManager* WeaponsManager::m_Instance() {
    if (!instance && Engine::Runtime::Current())
        instance = Engine::FindObjectOfType<WeaponsManager>();
    return instance.Get();
}

EIronsightingMode WeaponsManager::IronsightingMode() {
    WeaponsManager* m = m_Instance();
    return m ? m->ironsightingMode : EIronsightingMode::Mixed;
}

// True means the request is turned away. Callers rely on the first test: once this returns false,
// m_Weapon is set and may be dereferenced. A shot's clip (isPlaying) is not a reason to refuse;
// ChangeWeapon() waits for it instead.
bool WeaponsManager::bespoken() {
    if (!m_Weapon)
        return true;
    if (m_Firearm && m_Firearm->isReloading)
        return true;
    if (PlayerDead())
        return true;
    return SwayState::ironsightZooming || SwayState::isChanging;
}

void WeaponsManager::ResetStatics() {
    instance.Reset();
    weaponGo.Reset();
    m_Weapon.Reset();
    m_Firearm.Reset();
    weaponIndex = -1;
    weaponsCount = 0;
    isSubweapon = false;
    m_Audio.Reset();
    currentDamage = currentCrow = -1;
    KitLinks::rack.Reset();
}

void WeaponsManager::Awake() {
    // The sway's shared state outlives its level: a shot's clip frozen by the last level's result
    // panel, or a change or zoom left half done, would hold this rack's first draw for good.
    SwayState::Reset();
    weaponIndex = -1;
    weaponsCount = 0;
    isSubweapon = false;
    instance = this;
    KitLinks::weapons = this;
    KitLinks::rack = this;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high even for
    // an empty rack. With three slots, 5 becomes 3 and 0 becomes 1.
    maxWeapons = std::clamp(maxWeapons, 1, std::max(1, size()));
    m_Audio = GetComponent<Engine::AudioSource>();
    if (m_Audio)
        m_Audio->outputAudioMixerGroup = GameSettings::SFXOutput();
    // Slot 0's weapon is current from here on although weaponIndex is still -1; Start() picks the
    // real slot and draws it.
    SetCurrent(weapons.empty() ? nullptr : weapons[0].weapon.Get());
}

void WeaponsManager::Start() {
    for (int i = 0; i < size(); ++i) {
        WeaponSlot& slot = weapons[static_cast<size_t>(i)];
        Engine::GameObject* go = slot.weapon ? slot.weapon->gameObject() : nullptr;
        // The object is on only while its slot is examined. As it is off again afterwards, the
        // first ChangeWeapon() finds an inactive object and skips the drop motion.
        if (go)
            go->SetActive(true);
        if (slot.type == EWeaponType::Thrown) {
            if (auto* fa = dynamic_cast<Firearms*>(slot.weapon.Get());
                fa && fa->isEmpty() && AmmoBackpack::IsEmpty(fa->currentSlot().ammoIndex))
                slot.available = false;
        }
        if (weaponsCount < maxWeapons) {
            if (slot.available && slot.type == EWeaponType::Standart)
                ++weaponsCount;
        } else if (slot.type == EWeaponType::Standart) {
            // Slots past the limit are thrown out with no replacement, and each drop recounts the
            // whole rack. With maxWeapons 2 and four available Standart slots, 0 and 1 are
            // counted, dropping 2 leaves a count of 3, and dropping 3 brings it to 2.
            DropWeapon(i, -1);
        }
        if (go)
            go->SetActive(false);
    }

    // Each slot is available exactly when the shop's key of its own gun says it was bought; the gun
    // chosen in the menu, when owned, trades places with slot 0 so the level starts with it. (The menu
    // writes "Gun" for a locked gun too, which must not hand that gun over.)
    for (int i = 0; i < size(); ++i) {
        weapons[static_cast<size_t>(i)].available =
            Engine::Prefs::GetString("BGun" + std::to_string(i + 1)) == "true";
    }
    // The stored number starts at 1, like the BGun keys: 3 means slot 2, and 1 needs no swap. The
    // swap must follow the loop above, because afterwards a slot's position no longer matches its
    // key.
    const int g = Engine::Prefs::GetInt("Gun", 1);
    if (g > 1 && g <= size() && weapons[static_cast<size_t>(g - 1)].available)
        std::swap(weapons[0], weapons[static_cast<size_t>(g - 1)]);

    // The lowest available slot is drawn; with none bought, weaponIndex stays -1 and no change
    // starts.
    for (int i = 0; i < size(); ++i) {
        if (weapons[static_cast<size_t>(i)].available) {
            weaponIndex = i;
            StartChange();
            break;
        }
    }
    // Counted again: the first pass counted the editor's flags, and a rack thought full would swap
    // away the gun in hand for any gun picked up.
    CalculateWeaponsCount();
    UpdateHud(true);
}

// Writes the shared values again each frame, so they follow the weapon in hand whatever else wrote
// to them. A -1 skips the write and the last value stands.
void WeaponsManager::Update() {
    if (currentDamage >= 0)
        Quorvane::CreatureDamage::damage = currentDamage;
    if (currentCrow >= 0)
        Quorvane::LevelFlags::crowSelected = currentCrow == 1;
}

// The sequence is stopped before the sway is reset, so that it cannot start another motion on a
// sway just put to rest.
void WeaponsManager::OnDisable() {
    StopSequence("ChangeWeapon");
    if (IWeaponSway* sway = SwayOf(weaponGo.Get()))
        sway->FullReset();
}

// Moves the weapon, its object and its firearm view together. m_Firearm becomes null for a weapon
// that is not a Firearms, which is what isMelee() tests.
void WeaponsManager::SetCurrent(WeaponBase* weapon) {
    m_Weapon = weapon;
    weaponGo = weapon ? weapon->gameObject() : nullptr;
    m_Firearm = dynamic_cast<Firearms*>(weapon);
    // Cleared before the search so that an unlisted weapon does not keep its predecessor's
    // numbers. "AssaultRifle2" then gives 80 and 0, "Crowbar0" gives 50 and 1.
    currentDamage = currentCrow = -1;
    if (!weapon)
        return;
    for (const NamedWeapon& named : kNamedWeapons) {
        if (weapon->gameObject()->name == named.name) {
            currentDamage = named.damage;
            currentCrow = named.crowbar ? 1 : 0;
        }
    }
}

// Set weaponIndex first: the sequence takes its target from there. OnDisable() stops it by this
// same name.
void WeaponsManager::StartChange() {
    StartSequence("ChangeWeapon", ChangeWeapon());
}

void WeaponsManager::PlayOnce(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (m_Audio && clip)
        m_Audio->PlayOneShot(clip);
}

// Puts the old weapon away and draws the one at weaponIndex, spread over frames. Each wait lets
// one sway motion end before the next begins, since they share the same state flags.
Engine::Sequence WeaponsManager::ChangeWeapon() {
    while (SwayState::isPlaying)
        co_await Engine::NextFrame();
    // The sights are left first, and the wait keeps the drop motion from starting while the zoom
    // is still running.
    if (SwayState::ironsightZoomed) {
        SwayState::zoom_game = false;
        if (IWeaponSway* sway = SwayOf(weaponGo.Get()))
            sway->IronsightUnzoom();
        while (SwayState::ironsightZooming)
            co_await Engine::NextFrame();
    }
    // weaponGo is still the old weapon here. One that DropWeapon() has just thrown away is already
    // inactive, so it gets neither sound nor motion.
    if (Engine::GameObject* go = weaponGo.Get(); go && go->activeSelf()) {
        if (weaponsCount > 0)
            PlayOnce(switchWeapon);
        if (IWeaponSway* sway = SwayOf(go))
            sway->DropoutAnimation();
    }
    while (SwayState::isChanging)
        co_await Engine::NextFrame();
    // Only after the drop motion has ended, as hiding the object earlier would cut it short.
    if (Engine::GameObject* go = weaponGo.Get())
        go->SetActive(false);
    // The index is read after the waits, so a choice made meanwhile is the one drawn. At -1 the
    // old object is just hidden and nothing replaces it.
    if (weaponIndex >= 0 && weaponIndex < size()) {
        // A slot is drawn with its main weapon, even if its sub-weapon was in use when it was put
        // away.
        isSubweapon = false;
        SetCurrent(weapons[static_cast<size_t>(weaponIndex)].weapon.Get());
        if (Engine::GameObject* go = weaponGo.Get()) {
            go->SetActive(true);
            if (IWeaponSway* sway = SwayOf(go))
                sway->DropinAnimation();
        }
    }
    UpdateHud(true);
}

// A call made while the rack is busy is dropped, not queued for later.
void WeaponsManager::WeaponFire() {
    if (!bespoken() && m_Weapon)
        m_Weapon->StartShooting();
}

void WeaponsManager::WeaponReset() {
    if (!bespoken() && m_Weapon)
        m_Weapon->WeaponReset();
}

void WeaponsManager::ReloadWeapon() {
    if (!bespoken() && m_Firearm)
        m_Firearm->StartReloading();
}

// m_Weapon needs no test of its own here, since bespoken() has ruled out null. The sound marks a
// real change: with fewer than two modes SwitchShootingMode() returns false and nothing plays.
void WeaponsManager::SwitchFiremode() {
    if (!bespoken() && m_Firearm && m_Weapon->SwitchShootingMode())
        PlayOnce(switchShootingMode);
}

void WeaponsManager::SwitchAmmotype() {
    if (!bespoken() && m_Firearm && m_Firearm->SwitchProjectileType())
        PlayOnce(switchProjectile);
}

// Swaps the two weapons of one slot at once, without ChangeWeapon(). weaponGo and the creature
// damage stay those of the main weapon; only m_Weapon and m_Firearm move, so firing, reloading and
// the ammo display follow the sub-weapon.
void WeaponsManager::SwitchToSubWeapon() {
    if (bespoken() || !m_Firearm || weaponIndex < 0 || weaponIndex >= size())
        return;
    WeaponSlot& slot = weapons[static_cast<size_t>(weaponIndex)];
    if (!slot.subWeapon)
        return;
    WeaponBase* next = isSubweapon ? slot.weapon.Get() : slot.subWeapon.Get();
    isSubweapon = !isSubweapon;
    m_Weapon = next;
    m_Firearm = dynamic_cast<Firearms*>(next);
    PlayOnce(subWeaponOnOff);
    UpdateHud(false);
}

// The order of the tests matters: bespoken() guarantees m_Weapon before weaponReady is read, and
// the range is checked before the slot is. A weapon still in its rate-of-fire wait cannot be put
// away.
void WeaponsManager::SelectWeaponByIndex(int index) {
    if (bespoken() || index == weaponIndex || !m_Weapon->weaponReady || index < 0 || index >= size() ||
        !weapons[static_cast<size_t>(index)].available)
        return;
    weaponIndex = index;
    StartChange();
}

// Has its own tests in place of bespoken(), so a reload does not refuse it here. With a zoom under
// way ruled out, ironsightZoomed is settled and tells the direction reliably.
void WeaponsManager::ToggleIronsight() {
    if (!m_Firearm || PlayerDead() || SwayState::isChanging || SwayState::ironsightZooming)
        return;
    FirstPersonWeaponSway* sway = FirstPersonWeaponSway::instance.Get();
    if (!sway || FirstPersonController::running)
        return;
    SwayState::ironsightZoomed ? sway->StartUnzoom() : sway->StartZoom();
}

void WeaponsManager::SelectNextWeapon() {
    if (bespoken() || !m_Weapon->weaponReady)
        return;
    // Tries the other slots once each, wrapping round, and never the current one. From slot 3 of 5
    // the order is 4, 0, 1, 2.
    for (int n = 1; n < size(); ++n) {
        const int i = (weaponIndex + n) % size();
        if (i >= 0 && weapons[static_cast<size_t>(i)].available) {
            weaponIndex = i;
            StartChange();
            return;
        }
    }
}

void WeaponsManager::SelectPreviousWeapon() {
    if (bespoken() || !m_Weapon->weaponReady)
        return;
    for (int n = 1; n < size(); ++n) {
        // C++ keeps the sign in %, so size() is added before the second %. From slot 0 of 5 with n
        // = 1: -1 % 5 is -1, plus 5 is 4, and slot 4 comes next.
        const int i = ((weaponIndex - n) % size() + size()) % size();
        if (weapons[static_cast<size_t>(i)].available) {
            weaponIndex = i;
            StartChange();
            return;
        }
    }
}

// Out-of-range numbers give false, so weaponIndex can be passed in even when it is -1.
bool WeaponsManager::WeaponIsAvailable(int index) const {
    return index >= 0 && index < size() && weapons[static_cast<size_t>(index)].available;
}

bool WeaponsManager::WeaponTypeIsStandart(int index) const {
    return index >= 0 && index < size() && weapons[static_cast<size_t>(index)].type == EWeaponType::Standart;
}

void WeaponsManager::ChangeEmptyToFirstAvaliable() {
    if (SwayState::isChanging || weaponIndex < 0 || weaponIndex >= size())
        return;
    // Looks at the backpack alone, not at the rounds still loaded. A weapon that is no firearm
    // passes on to the next step.
    if (m_Firearm && !AmmoBackpack::IsEmpty(m_Firearm->currentSlot().ammoIndex))
        return;
    if (weapons[static_cast<size_t>(weaponIndex)].type == EWeaponType::Thrown) {
        // The flag goes first, then the index moves, then the count runs. If no other slot was
        // found, the index still names this unavailable slot, and with no Standart left the count
        // turns it into -1; the change then only hides the object.
        weapons[static_cast<size_t>(weaponIndex)].available = false;
        FindFirstAvailableWeapon();
        CalculateWeaponsCount();
        StartChange();
    } else {
        FindFirstAvailableWeapon();
    }
}

// Moves weaponIndex only, and leaves it alone when no other slot is available. Drawing the weapon
// is up to the caller.
void WeaponsManager::FindFirstAvailableWeapon() {
    for (int i = 0; i < size(); ++i) {
        if (i != weaponIndex && weapons[static_cast<size_t>(i)].available) {
            weaponIndex = i;
            return;
        }
    }
}

void WeaponsManager::CalculateWeaponsCount() {
    weaponsCount = 0;
    for (const WeaponSlot& slot : weapons)
        weaponsCount += slot.available && slot.type == EWeaponType::Standart ? 1 : 0;
    // Both tests are needed: a Keep or Thrown weapon is not counted, so the count may be 0 while
    // one is in hand, and its index must survive.
    if (weaponsCount == 0 && !WeaponIsAvailable(weaponIndex))
        weaponIndex = -1;
    UpdateHud(false);
}

// Returns false, changing nothing, for a bad index or a slot the player already has.
bool WeaponsManager::PickupWeapon(int index, bool isFArms, int ammoAmount) {
    if (index < 0 || index >= size() || weapons[static_cast<size_t>(index)].available)
        return false;
    WeaponSlot& slot = weapons[static_cast<size_t>(index)];
    slot.available = true;
    if (isFArms) {
        // Caps the rounds at the magazine: with maxAmmo 30, a pickup of 45 loads 30.
        if (auto* fa = dynamic_cast<Firearms*>(slot.weapon.Get()))
            fa->currentSlot().currentAmmo = std::min(fa->maxAmmo, ammoAmount);
    }
    if (weaponsCount < maxWeapons) {
        // With room in the rack the weapon is drawn only if no slot is current; otherwise it just
        // becomes selectable.
        if (weaponIndex < 0) {
            weaponIndex = index;
            StartChange();
        }
        CalculateWeaponsCount();
    } else if (slot.type == EWeaponType::Standart) {
        // A full rack trades the weapon in hand for the new one. Keep and Thrown weapons take no
        // room and skip this.
        DropWeapon(weaponIndex, index);
    }
    return true;
}

bool WeaponsManager::AddAmmo(int ammoIndex, int& amount) {
    return AmmoBackpack::AddAmmo(ammoIndex, amount);
}

bool WeaponsManager::AmmoIsFull(int ammoIndex) const {
    return AmmoBackpack::IsFull(ammoIndex);
}

void WeaponsManager::IronsightUnzoom() {
    if (IWeaponSway* sway = SwayOf(weaponGo.Get()))
        sway->IronsightUnzoom();
}

void WeaponsManager::DropCurrentWeapon() {
    if (bespoken())
        return;
    // Any type will do as the replacement, lowest slot first; -1 means no slot is left to draw.
    int target = -1;
    for (int i = 0; i < size(); ++i) {
        if (i != weaponIndex && weapons[static_cast<size_t>(i)].available) {
            target = i;
            break;
        }
    }
    DropWeapon(weaponIndex, target);
}

// Passing -1 as except excludes nothing, since slots start at 0.
int WeaponsManager::FirstAvailableStandart(int except) const {
    for (int i = 0; i < size(); ++i) {
        const WeaponSlot& s = weapons[static_cast<size_t>(i)];
        if (i != except && s.available && s.type == EWeaponType::Standart)
            return i;
    }
    return -1;
}

// Throws slot index into the world and draws newIndex, where -1 means draw nothing. Both may be
// changed first, because only a Standart weapon should make room in the rack.
void WeaponsManager::DropWeapon(int index, int newIndex) {
    if (index < 0) {
        // With no slot current, another Standart weapon goes in its place. If the new one is the
        // only one, it is dropped itself and must not be drawn.
        index = FirstAvailableStandart(newIndex);
        if (index < 0) {
            index = FirstAvailableStandart(-1);
            newIndex = -1;
        }
    }
    if (weaponsCount < 1 || !WeaponIsAvailable(index))
        return;
    // A Keep or Thrown weapon in hand stays there. Holding one with Standart slot 1 and picking up
    // slot 2 throws out slot 1, and newIndex becomes -1 so the hand does not change.
    if (weapons[static_cast<size_t>(index)].type != EWeaponType::Standart) {
        int other = FirstAvailableStandart(newIndex);
        if (other < 0)
            other = FirstAvailableStandart(-1);
        if (other >= 0) {
            index = other;
            newIndex = -1;
        }
    }
    WeaponSlot& slot = weapons[static_cast<size_t>(index)];
    if (!slot.dropout) {
        // Only the copy in the world is missing in this case; the slot is still emptied below.
        Engine::Log::Error("ERROR: Dropout item is null! Item index in weapons: " + std::to_string(index));
    } else {
        Engine::Transform* camera = PlayerCamera::m_Transform();
        ICharacter* character = PlayerCharacter::Instance();
        Engine::Transform* player = character ? character->m_Transform() : nullptr;
        const Engine::Vector3 forward = player ? player->forward() : transform()->forward();
        const Engine::Vector3 from = camera ? camera->position() : transform()->position();
        Engine::GameObject* copy = Engine::Instantiate(
            slot.dropout->gameObject(), from + forward * 0.2f + Engine::Vector3(0.f, 0.1f, 0.f),
            Engine::Random::rotation());
        if (auto* body = copy ? copy->GetComponent<Engine::Rigidbody>() : nullptr) {
            // An impulse divided by mass is a change of speed, so the factor makes it 4 for every
            // weight: mass 3 gets 12, and 12 / 3 = 4. The spin below is not scaled, so heavier
            // bodies turn more slowly.
            body->AddForce(forward * (body->mass * 4.f), Engine::ForceMode::Impulse);
            const float spin = Engine::Random::value() <= 0.5f ? -15.f : 15.f;
            body->AddRelativeTorque(Engine::Vector3(0.f, spin, 0.f), Engine::ForceMode::Impulse);
        }
        // A firearm's copy carries its loaded rounds and ammo type along; other weapons only need
        // the slot they return to.
        if (auto* fa = dynamic_cast<Firearms*>(slot.weapon.Get()); fa && copy)
            Pickup::SetupDropped(copy, fa->currentSlot().currentAmmo, index, fa->currentSlot().ammoIndex);
        else if (Pickup* pickup = copy ? copy->GetComponent<Pickup>() : nullptr)
            pickup->weaponIndex = index;
    }
    if (slot.weapon)
        slot.weapon->gameObject()->SetActive(false);
    // Must precede the recount. weaponIndex is also set before it, so the recount sees the new
    // slot as current and does not clear it.
    slot.available = false;
    if (newIndex >= 0) {
        weaponIndex = newIndex;
        StartChange();
    }
    CalculateWeaponsCount();
    // A trade leaves the rack full and is silent here: with maxWeapons 2, three available minus
    // one is 2. A plain drop falls below the limit and is heard.
    if (weaponsCount < maxWeapons)
        PlayOnce(switchWeapon);
    UpdateHud(true);
}

// Shows the numbers of m_Firearm, so a sub-weapon in use is the one displayed. updateAll adds the
// crosshair and the informer's visibility, which change with the weapon or the sights and not with
// each shot. A dead player's display is left as it was.
void WeaponsManager::UpdateHud(bool updateAll) {
    if (PlayerDead())
        return;
    if (Firearms* fa = m_Firearm.Get()) {
        const int ammoIndex = fa->currentSlot().ammoIndex;
        Crosshair::UpdatePosition(fa->dispersion);
        WeaponInformer::UpdateAmmoIcon(AmmoBackpack::GetHudIcon(ammoIndex));
        WeaponInformer::UpdateCurrentAmmoInfo(fa->currentSlot().currentAmmo);
        WeaponInformer::UpdateAllAmmoInfo(AmmoBackpack::GetCurrentAmmo(ammoIndex));
        WeaponInformer::UpdateShootingModeIcon(fa->firingMode);
    }
    if (!updateAll)
        return;
    // Stays 0, the view None, without a weapon, with the crosshair turned off in the settings, or
    // while the sights are in use.
    int view = 0;
    if (!m_Weapon) {
        SwayState::moveSpeed = 15.f;
    } else if (GameSettings::ShowCrosshair() && !SwayState::ironsightZoomed && !SwayState::ironsightZooming) {
        if (IWeaponSway* sway = SwayOf(weaponGo.Get()))
            view = sway->crosshairView();
    }
    Crosshair::SetActive(static_cast<ECrosshairView>(view));
    WeaponInformer::SetActive(static_cast<bool>(m_Firearm));
}

// Registers the settings and slots, plus two actions that can be called by name. The static state
// is left out, as it is rebuilt for each level.
void WeaponsManager::Describe(Engine::TypeInfo<WeaponsManager>& t) {
    t.Field("maxWeapons", &WeaponsManager::maxWeapons)
        .Field("switchWeapon", &WeaponsManager::switchWeapon)
        .Field("switchShootingMode", &WeaponsManager::switchShootingMode)
        .Field("subWeaponOnOff", &WeaponsManager::subWeaponOnOff)
        .Field("switchProjectile", &WeaponsManager::switchProjectile)
        .Field("ironsightingMode", &WeaponsManager::ironsightingMode)
        .Field("weapons", &WeaponsManager::weapons)
        .Message("SelectNextWeapon", &WeaponsManager::SelectNextWeapon)
        .Message("ToggleIronsight", &WeaponsManager::ToggleIronsight);
}

}  // namespace Gunline
