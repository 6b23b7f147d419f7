#pragma once

namespace Quorvane {

// A gun something other than the player fires: a turret's aim pulls it while the player is in reach.
// The combat kit's weapons answer to it, so an aim finds any of them among its children.
class ITrigger {
public:
    virtual ~ITrigger() = default;
    virtual void StartShooting() = 0;
};

}  // namespace Quorvane
