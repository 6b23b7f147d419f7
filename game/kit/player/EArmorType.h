#pragma once

#include <cstdint>

namespace Gunline {

// Hardness factors: None 1.0, Lite 0.8, Medium 0.65, Heavy 0.5, Ultra 0.35.
enum class EArmorType : int32_t { None = 0, Lite = 1, Medium = 2, Heavy = 3, Ultra = 4 };

}  // namespace Gunline
