/*
 * Feeds the generator's model and image encoders to independent parsers, tinygltf and stb_image,
 * and compares the decoded result with the source data. Everything stays in memory: models go from
 * Generator through GltfWriter to the loader, pixels through PngWriter to the decoder. The macros
 * must come before the includes, since they make this source hold the bodies of both libraries,
 * and a second source defining them in the same binary would clash at link time.
 */
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/GltfWriter.h"
#include "tools/assetgen/PngWriter.h"

namespace {

// tinygltf is the parser under the engine's model importer: every model must load through it with its
// clips, and each clip's keys must cover the clip's length.
TEST(AssetgenImport, EveryModelLoadsThroughTinyGltfWithItsClips) {
    for (const Assetgen::ModelData& model : Assetgen::Generator::Models()) {
        SCOPED_TRACE(model.name);
        const std::string text = Assetgen::GltfWriter::Write(model);
        tinygltf::TinyGLTF loader;
        tinygltf::Model loaded;
        std::string error, warning;
        ASSERT_TRUE(loader.LoadASCIIFromString(&loaded, &error, &warning, text.c_str(),
                                               static_cast<unsigned>(text.size()), ""))
            << error;
        // A warning fails the test as well, even though the model would load.
        EXPECT_TRUE(warning.empty()) << warning;
        ASSERT_EQ(loaded.animations.size(), model.clips.size());
        for (size_t i = 0; i < model.clips.size(); ++i) {
            EXPECT_EQ(loaded.animations[i].name, model.clips[i].name);
            // The maximum of a sampler's input accessor is its last key time, so each track must
            // run to the very end of its clip.
            for (const auto& sampler : loaded.animations[i].samplers)
                EXPECT_FLOAT_EQ(
                    static_cast<float>(loaded.accessors[static_cast<size_t>(sampler.input)].maxValues[0]),
                    model.clips[i].length);
        }
        // An equal count supports using one node index for both forms, as the mirror test below
        // does.
        EXPECT_EQ(loaded.nodes.size(), model.nodes.size());
        // glTF faces are counter-clockwise around their stored normals (right-handed), after our X mirror.
        for (const auto& mesh : loaded.meshes) {
            const auto& primitive = mesh.primitives.front();
            // Gives a pointer into the loaded buffer, valid only while the model lives. It reads
            // from the start of the view, so it expects tightly packed floats with no offset in
            // the accessor.
            auto floats = [&](int accessor) {
                const auto& a = loaded.accessors[static_cast<size_t>(accessor)];
                const auto& view = loaded.bufferViews[static_cast<size_t>(a.bufferView)];
                return reinterpret_cast<const float*>(loaded.buffers[0].data.data() + view.byteOffset);
            };
            const float* p = floats(primitive.attributes.at("POSITION"));
            const float* n = floats(primitive.attributes.at("NORMAL"));
            const auto& indexView = loaded.bufferViews[static_cast<size_t>(
                loaded.accessors[static_cast<size_t>(primitive.indices)].bufferView)];
            // Indices are read as 16-bit values, three for each triangle.
            const auto* index =
                reinterpret_cast<const uint16_t*>(loaded.buffers[0].data.data() + indexView.byteOffset);
            // Only the first triangle of each mesh is tested, since the writer's winding rule
            // applies to a whole mesh.
            const glm::vec3 a(p[index[0] * 3], p[index[0] * 3 + 1], p[index[0] * 3 + 2]);
            const glm::vec3 b(p[index[1] * 3], p[index[1] * 3 + 1], p[index[1] * 3 + 2]);
            const glm::vec3 c(p[index[2] * 3], p[index[2] * 3 + 1], p[index[2] * 3 + 2]);
            const glm::vec3 normal(n[index[0] * 3], n[index[0] * 3 + 1], n[index[0] * 3 + 2]);
            // For counter-clockwise corners this cross product points to the outer side, along the
            // stored normal. Mirroring X without also reversing the corner order would turn it
            // inward and make the dot product negative.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0.f) << mesh.name;
        }
    }
}

// The file holds the mirror image of the game's frame: the left leg (game -X) is written at +X.
TEST(AssetgenImport, FilesAreMirroredOnXForTheImporter) {
    for (const Assetgen::ModelData& model : Assetgen::Generator::Models()) {
        if (model.name != "raptor")
            continue;
        const std::string text = Assetgen::GltfWriter::Write(model);
        tinygltf::TinyGLTF loader;
        tinygltf::Model loaded;
        std::string error, warning;
        ASSERT_TRUE(loader.LoadASCIIFromString(&loaded, &error, &warning, text.c_str(),
                                               static_cast<unsigned>(text.size()), ""));
        const int leg = model.FindNode("LegL");
        ASSERT_GE(leg, 0);
        // The source must be truly off centre, because a leg at X = 0 would pass the sign
        // comparison below without any mirroring.
        EXPECT_LT(model.nodes[static_cast<size_t>(leg)].translation.x, 0.f);
        EXPECT_FLOAT_EQ(static_cast<float>(loaded.nodes[static_cast<size_t>(leg)].translation[0]),
                        -model.nodes[static_cast<size_t>(leg)].translation.x);
        // The test is done once the raptor has been checked; falling out of the loop means it was
        // not found.
        return;
    }
    FAIL() << "no raptor";
}

// Our encoder against a standard decoder: flat areas (long matches), noise (literals) and both filters.
TEST(AssetgenPng, DecodesToTheSamePixels) {
    // The 33 rows split into three bands of 11: one flat value, a repeating ramp and noise. The
    // ramp wraps at 256, so x = 66 in channel 3 gives 198 + 120 = 318, stored as 62.
    const int w = 67, h = 33;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    Engine::RandomGenerator random(5u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[static_cast<size_t>((y * w + x) * 4 + c)] =
                    static_cast<uint8_t>(y < 11   ? 200
                                         : y < 22 ? (x * 3 + c * 40)
                                                  : random.Range(0, 256));
    const std::vector<uint8_t> png = Assetgen::PngWriter::Rgba8(w, h, rgba);
    int dw = 0, dh = 0, channels = 0;
    // Asking for 4 channels makes the result match the RGBA layout of the source. The decoder owns
    // the allocation, so it must go back through stbi_image_free.
    uint8_t* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &dw, &dh, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    // Compares all 67 * 33 * 4 = 8844 bytes, alpha included.
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), pixels));
    stbi_image_free(pixels);
}

}  // namespace
