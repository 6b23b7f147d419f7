#pragma once

namespace Gunline {

// Anything the player can pull a trigger on.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    virtual void StartShooting() = 0;
};

}  // namespace Gunline
