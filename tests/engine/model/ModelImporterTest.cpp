/*
 * Imports small glTF models and checks the object tree, meshes, materials and clips that come out,
 * then feeds the importer broken files and checks the errors it reports. The fixture sets up the
 * registry, asset root, importer and animation module before each test and clears the shared
 * caches afterwards. Templates are cached by path, which one test relies on and the broken-file
 * loop has to work around. The broken-file fixture builds on the first and points the asset root
 * at a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/model/ModelImporter.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"

using namespace Engine;

namespace {

class ModelImporterTest : public ::testing::Test {
protected:
    // Types are registered and the root set before any test body loads a model or a scene, since
    // both look components and files up through them.
    ModelImporterTest() {
        RegisterRenderComponents(Registry::Global());
        RegisterAnimComponents(Registry::Global());
        AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
        ModelImporter::Install();
        runtime.AddModule(&animations, 20);
    }
    // These caches are static and would carry over into the next test. The destructor body runs
    // before the members are destroyed, so the runtime still exists while they are emptied.
    ~ModelImporterTest() override {
        ModelImporter::Clear();
        ClipLibrary::Clear();
        RenderAssets::Clear();
    }
    // Each frame is a sixtieth of a second, so 30 of them advance half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    Runtime runtime;
    AnimationSystem animations;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(ModelImporterTest, TwoMeshesAHierarchyAndAnAnimationImportToTheRightTreeAndClips) {
    GameObject* root = ModelImporter::LoadTemplate("model/critter.gltf");
    ASSERT_NE(root, nullptr);
    // The same pointer must come back, so the second call is answered from the cache and not by a
    // second import.
    EXPECT_EQ(root, ModelImporter::LoadTemplate("model/critter.gltf")) << "one template per path";
    EXPECT_EQ(root->name, "critter");
    EXPECT_FALSE(root->isRegistered()) << "a template is not part of the scene";

    // Tree: critter / Body / {Head, Tail}, mirrored on X into the left-handed world.
    ASSERT_EQ(root->transform()->childCount(), 1);
    Transform* body = root->transform()->Find("Body");
    Transform* head = root->transform()->Find("Body/Head");
    Transform* tail = root->transform()->Find("Body/Tail");
    ASSERT_TRUE(body && head && tail);
    EXPECT_EQ(body->childCount(), 2);
    ExpectNear(body->localPosition(), {-1, 0, 0});
    ExpectNear(tail->localScale(), {1, 1, 2});
    // Angles read back in the range 0 to 360, so a turn of -45 degrees shows as 315.
    EXPECT_NEAR(head->localEulerAngles().y, 360.f - 45.f, 1e-3f)
        << "a turn to the left stays a turn to the left";

    // Meshes: two primitives are two sub-meshes with their own materials; faces still face outwards.
    auto* bodyRenderer = body->GetComponent<MeshRenderer>();
    auto* headRenderer = head->GetComponent<MeshRenderer>();
    ASSERT_TRUE(bodyRenderer && headRenderer);
    EXPECT_EQ(tail->GetComponent<MeshRenderer>(), nullptr);
    const Mesh& bodyMesh = *bodyRenderer->mesh;
    EXPECT_EQ(bodyMesh.name, "BodyMesh");
    EXPECT_EQ(bodyMesh.subMeshCount(), 2);
    EXPECT_EQ(bodyMesh.vertices.size(), 6u);
    // Both primitives share one vertex array of 6, so the second one's indices start at 3.
    // Mirroring an axis reverses the winding of a triangle, and the order 3, 5, 4 keeps the face
    // pointing outwards.
    EXPECT_EQ(bodyMesh.GetTriangles(1), (std::vector<uint32_t>{3, 5, 4}));
    ASSERT_EQ(bodyRenderer->materials.size(), 2u);
    EXPECT_EQ(bodyRenderer->materials[0]->name, "Skin");
    EXPECT_EQ(bodyRenderer->materials[1]->blend, Material::Blend::Alpha);
    EXPECT_TRUE(bodyRenderer->materials[1]->doubleSided);
    EXPECT_FLOAT_EQ(bodyRenderer->materials[1]->color.a, 0.5f);
    const Mesh& headMesh = *headRenderer->mesh;
    ASSERT_EQ(headMesh.normals.size(), 3u);
    ExpectNear(headMesh.normals[0], {0, 0, 1});
    // Recomputing the normals from the winding must give the imported ones, which catches a mirror
    // applied to one and not the other. It works on a copy so that the mesh shared by the template
    // stays as it is.
    Mesh check = headMesh;
    check.RecalculateNormals();
    ExpectNear(check.normals[0], headMesh.normals[0]);
    // glTF measures v from the top of the image, so the importer has to turn it over.
    EXPECT_EQ(headMesh.uv[2], Vector2(0, 0)) << "v runs from the bottom";

    // Clips named as in the file on the root's Animation; channels keep their node paths.
    auto* anim = root->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->clips.size(), 2u);
    const AnimationClip& walk = *anim->clips[0];
    EXPECT_EQ(walk.name, "Walk");
    // The first clip in the file is also the default one.
    EXPECT_EQ(anim->clip, "Walk");
    EXPECT_EQ(walk.length(), 1.f);
    ASSERT_EQ(walk.channels().size(), 2u);
    // The path starts below the root and leaves out its name, so the same clip can drive any copy
    // of the tree.
    EXPECT_EQ(walk.channels()[0].path, "Body/Tail");
    EXPECT_EQ(walk.channels()[1].interpolation, AnimationClip::Interpolation::Step);

    // A copy in the scene plays it on its own nodes.
    GameObject* copy = Instantiate(root);
    auto* player = copy->GetComponent<Animation>();
    // Stopping first makes Play start from the beginning, so 30 frames land halfway through the
    // clip of length 1.
    player->Stop();
    player->Play("Walk");
    Frames(30);
    // The tail is checked at the midpoint of its movement, while the head, on a stepped channel,
    // must show a key's value and nothing in between.
    ExpectNear(copy->transform()->Find("Body/Tail")->localPosition(), {-1, 0, 0});
    EXPECT_NEAR(copy->transform()->Find("Body/Head")->localEulerAngles().y, 0.f, 1e-3f)
        << "a step holds its key";
    // The template's tail is still where it was imported, so playing the copy wrote to the copy's
    // nodes alone.
    ExpectNear(tail->localPosition(), {0, 0, -1});
}

TEST_F(ModelImporterTest, ScenesNameModelMeshesAndClipsByPath) {
    SceneLoader loader(runtime);
    ASSERT_TRUE(loader.LoadSceneFileNow(std::string(QUORVANE_TEST_FIXTURES) + "/model/critter_scene.json"));
    GameObject* shown = GameObject::Find("Shown");
    ASSERT_NE(shown, nullptr);
    // The scene picks one mesh out of a model that holds two, so the name tells whether the right
    // one was found.
    EXPECT_EQ(shown->GetComponent<MeshRenderer>()->mesh->name, "HeadMesh");
    auto* anim = shown->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // Idle is the second clip of the model but the first in the scene's own list. Comparing the
    // handles, not the contents, proves that both refer to one clip.
    EXPECT_EQ(anim->clips[0],
              ModelImporter::LoadTemplate("model/critter.gltf")->GetComponent<Animation>()->clips[1])
        << "clips are shared, not copied";
}

// Writes `text` as a model under a scratch asset folder and imports it.
class BrokenModelTest : public ModelImporterTest {
protected:
    // The base constructor has already run, so SetRoots here replaces the fixture folder. The
    // process id keeps test runs going on at the same time out of each other's files. secret.bin
    // really exists, one level above the asset root, so a refusal to read it comes from where it
    // lies and not from its absence.
    BrokenModelTest() {
        dir = std::filesystem::temp_directory_path() / ("quorvane_model_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "assets/models");
        std::ofstream(dir / "secret.bin") << "outside";
        AssetPaths::SetRoots({(dir / "assets").string()});
    }
    // Runs before the base destructor, so the files go first and the caches are cleared after.
    ~BrokenModelTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// `count` nodes, each the only child of the one before it.
std::string NodeChain(int count) {
    // A count of 3 gives n0 with child 1, n1 with child 2 and n2 with no children; a count of 0
    // gives an empty string.
    std::string nodes;
    for (int i = 0; i < count; ++i) {
        nodes += (i ? ", " : "") + std::string("{\"name\": \"n") + std::to_string(i) + "\"" +
                 (i + 1 < count ? ", \"children\": [" + std::to_string(i + 1) + "]" : "") + "}";
    }
    return nodes;
}

TEST_F(BrokenModelTest, BadFilesAreReportedByNameAndNothingIsKept) {
    const std::string asset = R"("asset": {"version": "2.0"})";
    // Begins with a comma because it is appended to the asset entry, and leaves out the buffers so
    // that each case can add its own. Three positions of three 4-byte floats fill the 36 bytes of
    // the view.
    const std::string triangle = R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "nodes": [{"mesh": 0}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}])";
    // Four positions asked of a buffer that holds three.
    std::string overrun = triangle;
    // The text replaced is exactly 10 characters long. Four positions need 48 bytes, 12 more than
    // the buffer has.
    overrun.replace(overrun.find("\"count\": 3"), 10, "\"count\": 4");
    // Four base64 characters carry three bytes, so 48 of them decode to the 36 bytes the buffer
    // declares.
    const std::string zeros36 = "data:application/octet-stream;base64," + std::string(48, 'A');
    // Each message is a part of the expected error, and where it names the file it shows that the
    // report says which model failed. The AAAA case decodes to 3 bytes where 36 are declared. The
    // two deep cases go far past their limits, 200000 brackets against 256 levels and 5000 nodes
    // against 128, because unbounded recursion could run out of stack.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"not json", "{ nope", "models/broken.gltf:"},
        {"outside buffer",
         "{" + asset + triangle + R"(, "buffers": [{"byteLength": 36, "uri": "../../secret.bin"}]})",
         "lies outside the asset folder"},
        {"short buffer",
         "{" + asset + overrun + R"(, "buffers": [{"byteLength": 36, "uri": ")" + zeros36 + "\"}]}",
         "accessor 0 reads past the end of buffer 0"},
        {"base64 of the wrong length",
         "{" + asset + triangle +
             R"(, "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAA"}]})",
         "models/broken.gltf: Failed to decode"},
        {"bad child", "{" + asset + R"(, "nodes": [{"name": "A", "children": [5]}]})",
         "has a child that is missing"},
        {"deeply nested extras",
         "{" + asset + R"(, "extras": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "nested deeper than 256 levels"},
        {"a node chain deeper than a skeleton", "{" + asset + ", \"nodes\": [" + NodeChain(5000) + "]}",
         "the node tree is nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        // Every case uses the same path, so whatever the importer remembers about the last one
        // must be dropped first.
        ModelImporter::Clear();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the importer opens it.
        std::ofstream(dir / "assets/models/broken.gltf", std::ios::trunc) << c.text;
        // A new capture for each case keeps an earlier error from satisfying a later check.
        Log::Capture log;
        EXPECT_EQ(ModelImporter::LoadTemplate("models/broken.gltf"), nullptr) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
            << c.what << ": " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
    Log::Capture log;
    EXPECT_EQ(ModelImporter::LoadTemplate("../secret.bin"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be found under the asset folders"));
    std::string error;
    // A clip is named by its model's path, a # and the clip name. Failure here comes back through
    // the error string as well as the null result.
    EXPECT_EQ(ClipLibrary::Load("models/missing.gltf#Walk", error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
