#pragma once

namespace Quorvane {

inline constexpr const char* kVersion = "0.1.0";

}  // namespace Quorvane
