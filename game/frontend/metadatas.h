#pragma once

#include <memory>
#include <vector>

#include "engine/core/RefField.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {
class Texture;
class MeshRenderer;
}  // namespace Engine

namespace Quorvane {

// Dresses a renderer's material in a texture picked at random on the first frame. The last
// texture of the list is never picked (with one texture, that one).
class metadatas : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::Texture>> tex;
    Engine::Ref<Engine::MeshRenderer> mt;  ///< The renderer whose first material takes the texture.

    void Start() override;

    // The index drawn for `count` textures: uniform in 0 .. count - 2, and 0 for one.
    static int PickIndex(int count);

    static void Describe(Engine::TypeInfo<metadatas>& t);
};

}  // namespace Quorvane
