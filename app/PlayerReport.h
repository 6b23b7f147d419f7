#pragma once

#include "engine/reflect/Json.h"

namespace Quorvane {

// The summary's "player" section: the player's health, whether it lives and where it stands. Null
// without a player in the running scene.
class PlayerReport {
public:
    static Engine::Json Build();
};

}  // namespace Quorvane
