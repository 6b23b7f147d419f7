/*
 * Requests scene 1 from Start, without waiting for any input.
 */
#include "game/frontend/FirstScript.h"

#include "engine/core/SceneManager.h"

namespace Quorvane {

void FirstScript::Start() {
    Engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace Quorvane
