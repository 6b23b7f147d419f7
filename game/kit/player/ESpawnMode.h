#pragma once

#include <cstdint>

namespace Gunline {

// Where a respawning object comes back: where it was created, or where it was taken.
enum class ESpawnMode : int32_t { StartPosition = 0, SamePosition = 1 };

}  // namespace Gunline
