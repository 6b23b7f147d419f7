#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A scene built off to the side: the runtime adopts it only when the whole build succeeded.
struct SceneBuild {
    std::vector<std::unique_ptr<GameObject>> objects;  ///< Every object, parents before children.
    std::vector<GameObject*> roots;                    ///< Top-level objects in file order.
};

// Where scenes come from by build index (the JSON scene list in the game).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int SceneCount() const = 0;
    // Fills `out`; on failure reports why in the log and returns false, leaving nothing behind.
    virtual bool BuildScene(int buildIndex, SceneBuild& out) = 0;
};

}  // namespace Engine
