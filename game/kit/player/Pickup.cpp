/*
 * Handles items the player can take. PickupItem routes by type to the player's health or the
 * weapon rack, falls back to ammo when a weapon is not accepted, and retires the object through
 * Respawner. Drop and SetupDropped cover items that appear during play: the first clones a
 * template and lets OnSpawn roll its chance, the second turns an existing object into a firearm
 * pickup.
 */
#include "game/kit/player/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/player/Respawner.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/EventHandler.h"
#include "game/kit/utils/LevelCache.h"
#include "game/kit/utils/TagsManager.h"

namespace Gunline {

// Remembers the starting amount, because taking a thrown weapon lowers amount and OnRespawn has to
// restore it.
void Pickup::Awake() {
    m_Transform = transform();
    nativeAmount = amount;
}

void Pickup::OnSpawn() {
    // The roll runs from 1 to 100, so a dropChance of 30 keeps the item on rolls 1 to 30, 100
    // keeps it every time and 0 never.
    if (Engine::Random::Range(1, 101) > dropChance)
        Engine::Destroy(gameObject());
}

void Pickup::OnRespawn() {
    amount = nativeAmount;
}

bool Pickup::CheckDistance() const {
    ICharacter* player = PlayerCharacter::Instance();
    Engine::Transform* feet = player ? player->m_Transform() : nullptr;
    if (!feet)
        return false;
    return Engine::Vec::Distance(feet->position(), transform()->position()) <= pickupDistance;
}

void Pickup::PickupItem() {
    // Listeners hear of every attempt, before it is known whether anything can be taken.
    Pickuped.Invoke();
    IWeaponRack* rack = KitLinks::rack.Get();
    switch (pickupType) {
        case EPickupType::Health: {
            ICharacter* player = PlayerCharacter::Instance();
            // IncrementHealth returns true only when the hit points changed, so a player at full
            // health leaves the item where it is.
            if (player && player->IncrementHealth(amount)) {
                CountTaken();
                DestroyIt(true);
            }
            return;
        }
        case EPickupType::Melee:
        case EPickupType::Firearms:
            if (rack && rack->PickupWeapon(weaponIndex, pickupType == EPickupType::Firearms, amount)) {
                CountTaken();
                DestroyIt(true);
                return;
            }
            PickupAmmo();
            return;
        case EPickupType::Thrown:
            if (rack && rack->PickupWeapon(weaponIndex, true, amount)) {
                CountTaken();
                // One piece goes with the weapon itself: an amount of 3 leaves 2 for PickupAmmo,
                // while an amount of 1 ends here.
                amount -= 1;
                if (amount <= 0) {
                    DestroyIt(true);
                    return;
                }
            }
            PickupAmmo();
            return;
        case EPickupType::Ammo:
            PickupAmmo();
            return;
    }
}

bool Pickup::PickupAmmo() {
    IWeaponRack* rack = KitLinks::rack.Get();
    const bool taken = rack && rack->AddAmmo(ammoIndex, amount);
    if (taken) {
        CountTaken();
        Audio::PlayClipAtPoint(pickupSound, transform()->position());
    }
    // DestroyIt stays silent here because the pickup sound has already played above if the ammo
    // was taken.
    if (pickupType == EPickupType::Ammo || pickupType == EPickupType::Thrown)
        DestroyIt(false);
    return taken;
}

void Pickup::DestroyIt(bool playSound) {
    if (playSound)
        Audio::PlayClipAtPoint(pickupSound, transform()->position());
    Respawner::StartRespawn(gameObject(), 0.f);
}

void Pickup::CountTaken() {
    // The type indexes an array, so a value outside the known kinds is left uncounted instead of
    // writing out of bounds.
    const int type = static_cast<int>(pickupType);
    if (type >= 0 && type < kPickupTypeCount)
        ++takenByType[static_cast<size_t>(type)];
}

void Pickup::Drop(Engine::GameObject* original, Engine::Vector3 where) {
    if (!original)
        return;
    // Scatters drops up to 1 unit sideways on each axis and 0.3 to 1.3 units up, so that several
    // from one place do not overlap exactly.
    const Engine::Vector3 at =
        where + Engine::Vector3(Engine::Random::Range(-1.f, 1.f), 0.3f + Engine::Random::Range(0.f, 1.f),
                                Engine::Random::Range(-1.f, 1.f));
    Engine::GameObject* copy = Engine::Instantiate(original, at, Engine::Random::rotation());
    LevelCache::MoveToCache(copy);
    // Sent last, since OnSpawn may destroy the copy.
    EventHandler::Send(copy, "OnSpawn");
}

void Pickup::SetupDropped(Engine::GameObject* copy, int magazine, int weaponIndex, int ammoIndex) {
    if (!copy)
        return;
    if (Pickup* existing = copy->GetComponent<Pickup>()) {
        existing->amount = magazine;
        // The shop may have moved the gun to another slot than its template names.
        existing->weaponIndex = weaponIndex;
        return;
    }
    // The camera knows pickups by their tag, so a pickup made here carries it too.
    copy->tag = std::string(TagsManager::Pickup);
    Pickup* p = copy->AddComponent<Pickup>();
    // Both amounts are set so that a later OnRespawn restores this magazine and not the
    // component's default.
    p->amount = p->nativeAmount = magazine;
    p->weaponIndex = weaponIndex;
    p->ammoIndex = ammoIndex;
    p->pickupType = EPickupType::Firearms;
}

void Pickup::Describe(Engine::TypeInfo<Pickup>& t) {
    t.Field("dropChance", &Pickup::dropChance)
        .Field("pickupType", &Pickup::pickupType)
        .Field("pickupDistance", &Pickup::pickupDistance)
        .Field("pickupSound", &Pickup::pickupSound)
        .Field("amount", &Pickup::amount)
        .Field("ammoIndex", &Pickup::ammoIndex)
        .Field("weaponIndex", &Pickup::weaponIndex)
        .Field("Pickuped", &Pickup::Pickuped)
        .Message("OnSpawn", &Pickup::OnSpawn)
        .Message("OnRespawn", &Pickup::OnRespawn);
}

}  // namespace Gunline
