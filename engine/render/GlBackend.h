#pragma once

// Private to engine/render: the OpenGL side of the renderer. No GL type appears here so the
// public headers stay free of GL; everything GL lives in GlBackend.cpp.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/render/DrawList.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Texture.h"

namespace Engine {

class Camera;
class RenderSettings;
struct RenderStats;

class GlBackend {
public:
    GlBackend();
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the shaders and makes the shared buffers; false with `error` when GL refuses.
    bool Init(std::string& error);
    void BeginFrame(int width, int height, RenderStats& stats);
    void DrawCamera(const Camera& camera, DrawList& list, RenderStats& stats);
    void DrawOverlay(const OverlayBatch& batch, RenderStats& stats);
    void EndFrame();
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    // Every uniform any program uses; each program finds its locations once at link time.
    static constexpr int kSkyCells = 32 * 18;  ///< The sky's grid; kSkyVs holds the same counts.
    enum Uniform {
        kViewProj,
        kUvTransform,
        kColor,
        kCamPos,
        kSunDir,
        kSunColor,
        kAmbSky,
        kAmbGround,
        kFog,
        kFogColor,
        kPointCount,
        kPointPos,
        kPointColor,
        kTex,
        kSkyTop,
        kSkyHorizon,
        kGround,
        kSunSize,
        kScreen,
        kFogToBlack,
        kSunQuad,
        kTime,
        kWind,
        kCloud,
        kSkyCut,
        kSkyline,
        kSkyBins,
        kUniformCount
    };
    struct Program {
        uint32_t id = 0;
        int loc[kUniformCount] = {};
        int operator[](Uniform u) const { return loc[u]; }
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        uint32_t vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // (first index, count) per sub-mesh.
    };
    struct GpuTexture {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        uint32_t id = 0;
    };
    struct StreamVertex {
        float x, y, z;
        float u, v;
        uint8_t r, g, b, a;
    };
    // Overlay quads in a row that share a texture: one draw of `count` vertices from `first`.
    struct OverlayRun {
        const Texture* texture;
        const std::shared_ptr<Texture>* owner;
        size_t first, count;
    };

    // What a mesh program is built with, as bits of its index into `meshPrograms`.
    enum MeshVariantBit {
        kLitBit = 1,
        kFlatBit = 2,
        kVertexColorBit = 4,
        kDoubleSidedBit = 8,
        kPointLightsBit = 16,
        kVertexLitBit = 32,
        kTexturedBit = 64,
        kWindBit = 128,
        kPointCountStep = 256,  ///< Times the number of point lights less one.
        kMeshVariantCount = 256 * 4
    };

    bool Link(Program& p, const char* vs, const char* fs, const char* defines, std::string& error);
    int MeshVariant(const Material& m, bool pointLit) const;
    // Whether any of the point lights gathered for this camera reaches one of the mesh's instances.
    bool TouchesPointLight(const Mesh& mesh, const Matrix4x4* models, int count) const;
    // Links the variant the first time it is asked for; null with `error` set the one time it fails.
    const Program* MeshProgram(int variant, std::string& error);
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    uint32_t TextureFor(const std::shared_ptr<Texture>& texture);
    void Upload(GpuMesh& g, const Mesh& mesh);
    void UploadTexture(GpuTexture& g, const Texture& t);
    void SetFrameUniforms(const Program& p, const Camera& camera, const Matrix4x4& viewProj);
    void DrawBatches(const std::vector<DrawList::Batch>& batches, const std::vector<Matrix4x4>& models,
                     const Camera& camera, const Matrix4x4& viewProj, RenderStats& stats);
    void PassOnWork(int64_t triangles);
    // `groundBelow`: the sine of the dip under which the ground covers every view ray (2 = none).
    void DrawSky(const Camera& camera, float groundBelow, RenderStats& stats);
    // Adds the sun's disc, shaded per pixel on a quad around it, to the sky drawn so far.
    void DrawSunDisc(const Matrix4x4& projRotation, const Matrix4x4& inverse, RenderStats& stats);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProj, RenderStats& stats);
    void DrawLines(const Matrix4x4& viewProj, RenderStats& stats);
    void StreamDraw(const std::vector<StreamVertex>& verts, size_t first, size_t count, uint32_t mode);
    void Collect();

    Program meshPrograms[kMeshVariantCount];
    std::bitset<kMeshVariantCount>
        failedVariants;  ///< Bit per mesh variant that did not link, so it is reported once.
    Program skyProgram, sunProgram, streamProgram, overlayProgram;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    uint32_t instanceBuffer = 0;
    size_t instanceCapacity = 0;
    uint32_t streamVao = 0, streamBuffer = 0;
    size_t streamCapacity = 0;
    uint32_t emptyVao = 0;
    std::vector<StreamVertex> streamVerts;
    std::vector<OverlayRun> overlayRuns;
    std::vector<uint8_t> scratch;
    std::shared_ptr<Texture> white;
    std::shared_ptr<Texture> dot;
    int frameWidth = 1, frameHeight = 1;
    int64_t frameCounter = 0;
    int64_t unflushedTriangles = 0;

    // Per-frame light set, gathered once per camera.
    Vector3 sunDirection{0, -1, 0};
    Vector3 sunColor{0, 0, 0};
    int pointCount = 0;
    Vector4 pointPos[4];
    Vector3 pointColor[4];
    std::array<float, TerrainHorizon::kSkylineBins> skyline{};  ///< This camera's, for the sky.
    Vector3 skylineBins{0, 0, 1};
};

}  // namespace Engine
