/*
 * Requests scene 1 as soon as the component starts.
 */
#include "game/frontend/Loading.h"

#include "engine/core/SceneManager.h"

namespace Quorvane {

void Loading::Start() {
    Engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace Quorvane
