#pragma once

namespace Quorvane {

// Connects the combat kit's parts that cannot name each other (the weapons sit above the player's
// camera and HUD): the weapons reach the camera, the player and the HUD through hooks set here once.
class KitWiring {
public:
    static void Connect();
};

}  // namespace Quorvane
