/*
 * Loads each model named in the manifest of generated assets through the real importer and
 * compares the result with what the manifest says. Components are registered, the asset root set
 * and the importer installed before the first load, because loading relies on them. For each entry
 * the test then goes from the template's renderers to their vertex colours, and from its Animation
 * to the length of each clip.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/model/ModelImporter.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"

namespace {

// Every model the build generated imports, and carries the clips its manifest lists.
TEST(GeneratedModelsTest, EveryModelImportsWithItsClips) {
    Engine::Runtime runtime;
    Engine::RegisterRenderComponents(Engine::Registry::Global());
    Engine::RegisterAnimComponents(Engine::Registry::Global());
    Engine::AssetPaths::SetRoots({QUORVANE_GENERATED_ASSETS});
    Engine::ModelImporter::Install();
    std::ifstream in(std::string(QUORVANE_GENERATED_ASSETS) + "/models/manifest.json");
    // With exceptions turned off, a missing or malformed manifest yields a value that is not an
    // object, so the assertion below reports it.
    const Engine::Json manifest = Engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    int models = 0;
    for (const Engine::Json& m : manifest["models"]) {
        const std::string file = m["file"].get<std::string>();
        // Adds the model's path to each failure below, since one test covers the whole list.
        SCOPED_TRACE(file);
        Engine::GameObject* root = Engine::ModelImporter::LoadTemplate(file);
        ASSERT_NE(root, nullptr);
        ++models;
        // Vertex colours come through the import as colours, every channel in 0..1.
        std::vector<Engine::MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers, true);
        ASSERT_FALSE(renderers.empty());
        for (const Engine::MeshRenderer* r : renderers) {
            // A mesh without vertex colours passes, as there is nothing to go through.
            for (const Engine::Vector4& c : r->mesh->colors) {
                ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1)
                    << r->name() << " has colour " << c.r << ", " << c.g << ", " << c.b;
            }
        }
        // A model that lists no clips is not required to have an Animation.
        if (m["clips"].empty())
            continue;
        auto* player = root->GetComponentInChildren<Engine::Animation>(true);
        ASSERT_NE(player, nullptr);
        for (const Engine::Json& clip : m["clips"]) {
            Engine::AnimationState* state = player->GetState(clip["name"].get<std::string>());
            // Must stop the test on null, because the state is used on the next line; a wrong
            // length lets the other clips be checked.
            ASSERT_NE(state, nullptr) << clip["name"];
            EXPECT_NEAR(state->length(), clip["length"].get<float>(), 1e-3f) << clip["name"];
        }
    }
    // Without a minimum, an empty model list would pass with nothing checked.
    EXPECT_GE(models, 5);
    // Loaded templates and render assets are held outside the runtime, so they are dropped here to
    // keep them from later tests.
    Engine::ModelImporter::Clear();
    Engine::RenderAssets::Clear();
}

}  // namespace
