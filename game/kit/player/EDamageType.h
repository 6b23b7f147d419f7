/*
 * Sorts hits by cause; a fresh damage record holds Unknown.
 */
#pragma once

#include <cstdint>

namespace Gunline {

enum class EDamageType : int32_t { Unknown = 0, Impact = 1, Melee = 2, Explosion = 3 };

}  // namespace Gunline
