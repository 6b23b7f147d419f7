#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Scene, template and settings files keep their key order so loads are reproducible.
// Headers that only pass JSON values by reference include this; code that reads them includes Json.h.
using Json = nlohmann::ordered_json;

}  // namespace Engine
