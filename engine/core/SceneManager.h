#pragma once

namespace Engine {

// Scene changes by build index; a load takes effect at the end of the current frame.
class SceneManager {
public:
    static void LoadScene(int buildIndex);
    static int activeSceneIndex();
};

}  // namespace Engine
