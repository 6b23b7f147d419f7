#pragma once

#include "game/creatures/ITrigger.h"

namespace Gunline {

// Anything the player can pull a trigger on; a turret's aim pulls the same trigger.
class IWeapon : public virtual Quorvane::ITrigger {
public:
    void StartShooting() override = 0;
};

}  // namespace Gunline
