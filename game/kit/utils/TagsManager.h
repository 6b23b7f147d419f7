#pragma once

#include <string_view>

namespace Gunline {

// The kit's tag names; every test is an exact, case-sensitive comparison.
class TagsManager {
public:
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view NPC = "GNL/NonPlayerCharacter";
    static constexpr std::string_view Pickup = "GNL/Pickup";

    static bool IsMainCamera(std::string_view tag) { return tag == MainCamera; }
    static bool IsPlayer(std::string_view tag) { return tag == Player; }
    static bool IsNPC(std::string_view tag) { return tag == NPC; }
    static bool IsPickup(std::string_view tag) { return tag == Pickup; }
};

}  // namespace Gunline
