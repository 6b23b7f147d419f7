/*
 * Hands its own object to the engine's DontDestroyOnLoad on waking.
 */
#include "game/frontend/DontDestroy.h"

#include "engine/core/Runtime.h"

namespace Quorvane {

void DontDestroy::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Quorvane
