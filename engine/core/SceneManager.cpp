/*
 * Forwards scene requests and queries to the current runtime, so one must exist before either
 * call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Runtime.h"

namespace Engine {

void SceneManager::LoadScene(int buildIndex) {
    Runtime::Current()->RequestSceneLoad(buildIndex);
}
int SceneManager::activeSceneIndex() {
    return Runtime::Current()->activeSceneIndex();
}

}  // namespace Engine
