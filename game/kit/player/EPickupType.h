#pragma once

#include <cstdint>

namespace Gunline {

// What a pickup gives the player.
enum class EPickupType : int32_t { Health = 0, Melee = 1, Firearms = 2, Ammo = 3, Thrown = 4 };

inline constexpr int kPickupTypeCount = 5;

}  // namespace Gunline
