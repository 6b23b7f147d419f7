/*
 * Runs the asset generator and checks what it produces: identical bytes on a second run,
 * well-formed glTF, the names the game looks up, creature sizes, terrain heights and WAV headers.
 * Tests on the GeneratedAssets fixture share one output tree, made before the first of them and
 * removed after the last, so they must only read it. The determinism test writes two trees of its
 * own, and the creature test poses the models in memory without touching the disk. The structural
 * glTF and the sound test take their file lists from the generated manifests.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/ModelPose.h"
#include "tools/assetgen/OutputTree.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps the bytes as stored on platforms that translate line ends. A file that cannot
// be opened gives an empty string, so the callers notice it through a parse error or a size check.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One generator run shared by the tests that only read its output.
class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's tree.
        root = new fs::path(fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid())));
        // A killed run may have left a tree under a reused process id, and its stale files would
        // hide ones the generator no longer writes.
        fs::remove_all(*root);
        Assetgen::OutputTree out(root->string());
        ASSERT_TRUE(Assetgen::Generator::Run(out)) << out.error();
    }
    static void TearDownTestSuite() {
        // The tree goes first, because the path is needed until the directory is gone.
        fs::remove_all(*root);
        delete root;
    }
    // Takes a path relative to the output root, the same form the manifests use. Malformed or
    // empty text throws, which fails the calling test.
    static Json Load(const std::string& path) { return Json::parse(ReadFile(*root / path)); }

    static fs::path* root;
};

fs::path* GeneratedAssets::root = nullptr;

TEST(AssetgenDeterminism, TwoRunsWriteTheSameBytes) {
    const fs::path base = fs::temp_directory_path() / ("assetgen_twice_" + std::to_string(::getpid()));
    std::map<std::string, std::string> runs[2];
    for (int r = 0; r < 2; ++r) {
        const fs::path dir = base / std::to_string(r);
        Assetgen::OutputTree out(dir.string());
        ASSERT_TRUE(Assetgen::Generator::Run(out)) << out.error();
        // Keys are relative to each run's own directory, so the same file has the same key in both
        // maps.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                runs[r][fs::relative(entry.path(), dir).string()] = ReadFile(entry.path());
    }
    fs::remove_all(base);
    // Two empty trees would compare equal, so the run must first prove that it wrote a real set of
    // files.
    ASSERT_GT(runs[0].size(), 100u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // With equal sizes, finding each path of the first run in the second proves that both sets of
    // names are the same.
    for (const auto& [path, bytes] : runs[0]) {
        ASSERT_TRUE(runs[1].count(path)) << path;
        // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message.
        EXPECT_TRUE(bytes == runs[1][path]) << path << " differs between runs";
    }
}

// Structural glTF check: every index points inside the file, data fits its views, clips match the manifest.
TEST_F(GeneratedAssets, EveryModelIsConsistentGltfWithTheManifestClips) {
    const Json manifest = Load("models/manifest.json");
    ASSERT_GE(manifest["models"].size(), 30u);
    for (const Json& entry : manifest["models"]) {
        const std::string file = entry["file"];
        SCOPED_TRACE(file);
        const Json g = Load(file);
        EXPECT_EQ(g["asset"]["version"], "2.0");
        const size_t nodes = g["nodes"].size();
        const std::string uri = g["buffers"][0]["uri"];
        const std::string prefix = "data:application/octet-stream;base64,";
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        ASSERT_EQ(uri.rfind(prefix, 0), 0u);
        const size_t base64 = uri.size() - prefix.size();
        // Base64 packs 3 bytes into 4 characters and fills the last group with one or two '='.
        // Four bytes become 8 characters ending in "==", and 8 / 4 * 3 - 2 gives 4 again.
        const size_t padding = uri.back() == '=' ? (uri[uri.size() - 2] == '=' ? 2 : 1) : 0;
        const size_t byteLength = g["buffers"][0]["byteLength"];
        EXPECT_EQ(base64 / 4 * 3 - padding, byteLength);
        for (const Json& view : g["bufferViews"])
            EXPECT_LE(view["byteOffset"].get<size_t>() + view["byteLength"].get<size_t>(), byteLength);
        // Element types outside this table make at() throw, so a new accessor type needs an entry
        // here.
        const std::map<std::string, size_t> width{{"SCALAR", 1}, {"VEC3", 3}, {"VEC4", 4}};
        for (const Json& accessor : g["accessors"]) {
            const Json& view = g["bufferViews"].at(accessor["bufferView"].get<size_t>());
            // Component type 5123 is glTF's unsigned short, used for indices; anything else is
            // counted as 4 bytes. A VEC3 of floats with 24 elements thus needs 24 * 3 * 4 = 288
            // bytes.
            const size_t component = accessor["componentType"] == 5123 ? 2 : 4;
            EXPECT_LE(accessor["count"].get<size_t>() * width.at(accessor["type"]) * component,
                      view["byteLength"].get<size_t>());
        }
        for (const Json& mesh : g["meshes"])
            for (const Json& primitive : mesh["primitives"]) {
                // Attributes are parallel arrays read with one index, so normals and colours must
                // have as many elements as positions.
                const size_t vertices =
                    g["accessors"][primitive["attributes"]["POSITION"].get<size_t>()]["count"];
                EXPECT_EQ(g["accessors"][primitive["attributes"]["NORMAL"].get<size_t>()]["count"], vertices);
                EXPECT_EQ(g["accessors"][primitive["attributes"]["COLOR_0"].get<size_t>()]["count"],
                          vertices);
                // Indices form a plain triangle list, three for each face.
                EXPECT_EQ(g["accessors"][primitive["indices"].get<size_t>()]["count"].get<size_t>() % 3, 0u);
            }
        std::vector<std::string> clipNames;
        // A model without clips may omit the "animations" key, which then counts as an empty list.
        for (const Json& animation : g.value("animations", Json::array())) {
            clipNames.push_back(animation["name"]);
            for (const Json& channel : animation["channels"]) {
                EXPECT_LT(channel["target"]["node"].get<size_t>(), nodes);
                const Json& sampler = animation["samplers"][channel["sampler"].get<size_t>()];
                // One output value for each key time; this holds for linear and step sampling,
                // while cubic splines would store three.
                EXPECT_EQ(g["accessors"][sampler["input"].get<size_t>()]["count"],
                          g["accessors"][sampler["output"].get<size_t>()]["count"]);
            }
        }
        std::vector<std::string> listed;
        for (const Json& clip : entry["clips"])
            listed.push_back(clip["name"]);
        // Comparing vectors checks the order too, so the manifest must list clips as the model
        // file stores them.
        EXPECT_EQ(clipNames, listed);
        for (const Json& node : g["nodes"])
            for (const Json& child : node.value("children", Json::array()))
                EXPECT_LT(child.get<size_t>(), nodes);
    }
}

// What the game's scenes ask of each model: root name, first child (the clip player's node), clips, nodes.
TEST_F(GeneratedAssets, ModelsCarryTheNamesTheGameUses) {
    const std::vector<std::string> ground{"Idle", "Walk",   "Run",    "Attack1", "Attack2", "Hit1",
                                          "Hit2", "Death1", "Death2", "Roar",    "Look"};
    // The clips and nodes here are a required minimum: a model may carry more, and their order
    // does not matter.
    struct Case {
        std::string file, root, firstChild;
        std::vector<std::string> clips, nodes;
    };
    const std::vector<std::string> gun{"Muzzle", "ShellExit"};
    const std::vector<std::string> body{"Body", "Neck", "Head", "Jaw", "Tail1", "Tail2", "LegL", "LegR"};
    // Names are compared as exact strings, so a root such as "Corossbow6" must keep its spelling.
    const std::vector<Case> cases{
        {"models/raptor.gltf", "Raptor", "Rig", ground, body},
        {"models/tyrant.gltf", "Tyrant", "Rig", ground, body},
        {"models/triceratops.gltf", "Triceratops", "Rig", ground, body},
        {"models/stegosaurus.gltf", "Stegosaurus", "Rig", ground, body},
        {"models/pteranodon.gltf",
         "Pteranodon",
         "Rig",
         {"Fly", "Run", "Idle", "Attack1", "Hit1", "Death1"},
         {"Body", "Head", "Jaw", "WingL", "WingR"}},
        {"models/weapons/knife.gltf", "Crowbar0", "Model", {"Swing"}, gun},
        {"models/weapons/pistol.gltf", "Pistol1", "Model", {"Fire", "Reload"}, gun},
        {"models/weapons/crossbow.gltf", "Corossbow6", "Model", {"Fire", "Reload"}, gun},
        {"models/weapons/assault_rifle.gltf", "AssaultRifle2", "Model", {"Fire", "Reload"}, gun},
        {"models/weapons/shotgun.gltf", "Shotgun3", "Model", {"Fire", "Reload"}, gun},
        {"models/projectiles/arrow.gltf", "ArrowSimple", "Shape", {}, {}},
        {"models/player/body.gltf",
         "PlayerBody",
         "Hips",
         {"idle", "walk", "run", "strafeLeft", "strafeRight", "crouch", "crouchWalk", "crouchStrafeLeft",
          "crouchStrafeRight", "falling"},
         {"Torso", "ThighL", "ShinR", "FootL", "FootR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Json g = Load(c.file);
        // The root is the first node of the first scene, found by index because its place in the
        // node array is not fixed.
        const Json& root = g["nodes"][g["scenes"][0]["nodes"][0].get<size_t>()];
        EXPECT_EQ(root["name"], c.root);
        EXPECT_EQ(g["nodes"][root["children"][0].get<size_t>()]["name"], c.firstChild);
        std::set<std::string> clips, nodes;
        for (const Json& a : g.value("animations", Json::array()))
            clips.insert(a["name"].get<std::string>());
        for (const Json& n : g["nodes"])
            nodes.insert(n["name"].get<std::string>());
        for (const std::string& clip : c.clips)
            EXPECT_TRUE(clips.count(clip)) << clip;
        for (const std::string& node : c.nodes)
            EXPECT_TRUE(nodes.count(node)) << node;
    }
}

// Creatures stand on the ground, face +Z and have the sizes the level is tuned for.
TEST(AssetgenCreatures, StandOnTheGroundFacingForwardAtTheirSize) {
    struct Case {
        std::string name;
        float minHeight, maxHeight;
    };
    const std::vector<Case> cases{{"raptor", 1.4f, 2.4f},
                                  {"tyrant", 4.f, 6.f},
                                  {"triceratops", 2.f, 3.5f},
                                  {"stegosaurus", 2.5f, 3.6f}};
    const auto models = Assetgen::Generator::Models();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model =
            std::find_if(models.begin(), models.end(), [&](const auto& m) { return m.name == c.name; });
        ASSERT_NE(model, models.end());
        // One matrix for each node, in the order of model->nodes. They also serve as the baseline
        // for the stride check below.
        const auto world = Assetgen::ModelPose::WorldMatrices(*model, "", 0.f);
        // Starting values outside the range of real heights: a model with no mesh keeps them and
        // fails the checks below.
        float low = 1e9f, high = -1e9f;
        for (size_t n = 0; n < model->nodes.size(); ++n) {
            // A negative mesh index marks a node that only groups or positions others.
            if (model->nodes[n].mesh < 0)
                continue;
            for (const auto& p : model->meshes[static_cast<size_t>(model->nodes[n].mesh)].positions) {
                const float y = (world[n] * Engine::Vector4(p, 1.f)).y;
                low = std::min(low, y), high = std::max(high, y);
            }
        }
        // Soles may float or sink by 0.03 at most.
        EXPECT_NEAR(low, 0.f, 0.03f);
        EXPECT_GE(high, c.minHeight);
        EXPECT_LE(high, c.maxHeight);
        // Column 3 of a matrix holds the node's world position, so the head must lie well ahead of
        // the origin and the tail behind it.
        EXPECT_GT(world[static_cast<size_t>(model->FindNode("Head"))][3].z, 0.5f);
        EXPECT_LT(world[static_cast<size_t>(model->FindNode("Tail2"))][3].z, 0.f);
        // A gait that never moves the legs would leave the thigh where it rests.
        const auto stride =
            Assetgen::ModelPose::WorldMatrices(*model, "Walk", 0.25f * model->clips[1].length);
        const size_t thigh = static_cast<size_t>(model->FindNode("LegL"));
        // Column 1 is the thigh's Y axis, whose z part changes as the leg swings about X. For an
        // upright unit axis, 0.1 is a tilt of about 6 degrees. The sample time is a quarter of
        // clips[1], which is a quarter of the walk only while Walk is the second clip.
        EXPECT_GT(std::abs(stride[thigh][1].z - world[thigh][1].z), 0.1f);
    }
}

TEST_F(GeneratedAssets, TerrainHasHighGroundAndMostlyWalkableSlopes) {
    const Json level = Load("terrain/level.json");
    const int resolution = level["resolution"];
    EXPECT_EQ(resolution, 257);
    EXPECT_EQ(level["size"], Json::array({512, 48, 512}));
    EXPECT_EQ(level["layers"].size(), 4u);
    for (const Json& layer : level["layers"])
        EXPECT_TRUE(fs::exists(*root / layer["texture"].get<std::string>())) << layer["texture"];
    const std::string raw = ReadFile(*root / level["heightFile"].get<std::string>());
    // Two bytes for each sample, so 257 * 257 * 2 = 132098. The exact size must hold before the
    // loop below indexes the bytes.
    ASSERT_EQ(raw.size(), static_cast<size_t>(resolution * resolution * 2));
    // Samples are little-endian and 0 to 65535 maps to 0 to 48. Bytes FF 7F give 32767, which is
    // just under 24.
    std::vector<float> h(static_cast<size_t>(resolution * resolution));
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = static_cast<float>(static_cast<uint8_t>(raw[2 * i]) |
                                  (static_cast<uint8_t>(raw[2 * i + 1]) << 8)) /
               65535.f * 48.f;
    // There is one cell fewer than samples on a side: 512 / 256 puts neighbours 2 units apart.
    const float spacing = 512.f / static_cast<float>(resolution - 1);
    int above = 0, gentle = 0, cells = 0;
    // Both loops stop one sample early because each cell reads its right and lower neighbour,
    // leaving 256 * 256 = 65536 cells.
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            const float here = h[static_cast<size_t>(z * resolution + x)];
            const float dx = h[static_cast<size_t>(z * resolution + x + 1)] - here;
            const float dz = h[static_cast<size_t>((z + 1) * resolution + x)] - here;
            // High ground means above half of the 48 unit range.
            above += here > 24.f ? 1 : 0;
            // Height change over distance is the tangent of the slope. At 30 degrees that is about
            // 0.577, so a cell counts as gentle while the combined rise stays under about 1.15.
            gentle += std::hypot(dx, dz) / spacing < std::tan(30.f * 3.14159265f / 180.f) ? 1 : 0;
            ++cells;
        }
    // Out of 65536 cells, more than 3276 must be high and more than 52428 gentle.
    EXPECT_GT(above, cells / 20);
    EXPECT_GT(gentle, cells * 8 / 10);
}

TEST_F(GeneratedAssets, SoundsAreMono16BitWavOfTheListedLength) {
    const Json manifest = Load("sounds/manifest.json");
    ASSERT_GE(manifest["sounds"].size(), 50u);
    for (const Json& sound : manifest["sounds"]) {
        const std::string file = sound["file"];
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(*root / file);
        // A file with nothing but the 44-byte header fails here, and the fixed offsets read below
        // are sure to exist.
        ASSERT_GT(bytes.size(), 44u);
        // WAV fields are little-endian. The cast to uint8_t stops bytes above 127 from being
        // extended as negative numbers.
        auto u16 = [&](size_t at) {
            return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
        };
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(u16(at)) | (static_cast<uint32_t>(u16(at + 2)) << 16);
        };
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // Eight bytes cover both the form type and the id of the format chunk that must follow it
        // directly.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(22), 1);       // mono
        EXPECT_EQ(u32(24), 22050u);  // rate
        EXPECT_EQ(u16(34), 16);      // bits
        // The data chunk must account for everything after the header, with no trailing chunk.
        EXPECT_EQ(u32(40), bytes.size() - 44);
        // A sample takes 2 bytes, so 352800 data bytes are 176400 samples, or 8 seconds at 22050
        // Hz.
        EXPECT_NEAR(static_cast<double>(u32(40)) / 2.0 / 22050.0, sound["length"].get<double>(), 0.001);
    }
    // The menu music has a fixed length of its own, so it must be listed and last 8 seconds.
    const auto music = std::find_if(manifest["sounds"].begin(), manifest["sounds"].end(),
                                    [](const Json& s) { return s["file"] == "sounds/music/menu_loop.wav"; });
    ASSERT_NE(music, manifest["sounds"].end());
    EXPECT_NEAR((*music)["length"].get<double>(), 8.0, 0.01);
}

}  // namespace
