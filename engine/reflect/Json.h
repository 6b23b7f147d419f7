#pragma once

#include <nlohmann/json.hpp>

namespace Engine {

// Scene, template and settings files keep their key order so loads are reproducible.
using Json = nlohmann::ordered_json;

}  // namespace Engine
