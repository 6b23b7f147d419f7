/*
 * Level_1 switches the loading picture on before requesting scene 1; without a picture assigned,
 * the scene is still requested.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/core/SceneManager.h"

namespace Quorvane {

void LevelSelection::Level_1() {
    if (Loading_Img)
        Loading_Img->SetActive(true);
    Engine::SceneManager::LoadScene(kMenuScene);
}

void LevelSelection::Describe(Engine::TypeInfo<LevelSelection>& t) {
    t.Field("Loading_Img", &LevelSelection::Loading_Img).Message("Level_1", &LevelSelection::Level_1);
}

}  // namespace Quorvane
