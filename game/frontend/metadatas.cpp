/*
 * Gives a renderer's material one randomly drawn texture at start, or logs a warning and leaves it
 * alone when either is missing.
 */
#include "game/frontend/metadatas.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

namespace Quorvane {

int metadatas::PickIndex(int count) {
    // Three textures give Range(0, 2), which yields 0 or 1. The caller rules out an empty list
    // first.
    return Engine::Random::Range(0, count - 1);
}

void metadatas::Start() {
    Engine::Material* material = mt ? mt->material() : nullptr;
    if (!material || tex.empty()) {
        Engine::Log::Warning("metadatas needs a renderer with a material and textures. Error in: " + name());
        return;
    }
    material->mainTexture = tex[static_cast<size_t>(PickIndex(static_cast<int>(tex.size())))];
}

void metadatas::Describe(Engine::TypeInfo<metadatas>& t) {
    t.Field("tex", &metadatas::tex).Field("mt", &metadatas::mt);
}

}  // namespace Quorvane
