#pragma once

#include <cstdint>

namespace Gunline {

// The value minus one is the number of extra shots one trigger pull fires after the first.
enum class EFiringMode : int32_t { Automatic = 0, Single = 1, Double = 2, Triple = 3 };

}  // namespace Gunline
