#pragma once

#include "game/kit/player/EPickupType.h"

namespace Gunline {

// Something lying in the level that the player can take with the use action.
class IPickup {
public:
    virtual ~IPickup() = default;
    virtual EPickupType PickupType() const = 0;
    virtual void SetPickupType(EPickupType value) = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int value) = 0;
    virtual int AmmoIndex() const = 0;
    virtual void SetAmmoIndex(int value) = 0;
    virtual int WeaponIndex() const = 0;
    virtual void SetWeaponIndex(int value) = 0;
    // The player stands close enough to take it.
    virtual bool CheckDistance() const = 0;
    virtual void PickupItem() = 0;
};

}  // namespace Gunline
