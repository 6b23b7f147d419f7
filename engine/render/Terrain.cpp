/*
 * Loads terrain descriptions, answers height, normal and layer queries, and builds the meshes and
 * ground texture the renderer draws. TerrainDataReader turns a JSON object into a TerrainData,
 * taking heights from a raw file, an image or noise, and layer weights from an image or slope and
 * height rules. Terrain subtracts its position from world points and passes queries on to that
 * data. geometry() compares data versions and calls Rebuild when they differ. Rebuild cuts the
 * ground into chunks with several detail levels, hangs skirts from their edges, and bakes all
 * layers into one texture.
 */
#include "engine/render/Terrain.h"

#include <fstream>
#include <iterator>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/AssetPaths.h"
#include "engine/math/RandomGenerator.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

namespace {

// Heightmap cells along one side of a chunk. The default 129 samples make 128 cells, so 4 chunks
// per side.
constexpr int kChunkCells = 32;

float Smooth01(float edge0, float edge1, float x) {
    // With no width between the edges the curve becomes a hard step, which also avoids dividing by
    // zero.
    if (edge1 <= edge0)
        return x >= edge0 ? 1.f : 0.f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Soft membership of x in [lo, hi], fading over `blend` on either side.
float Band(float x, float lo, float hi, float blend) {
    // The fade is centred on each limit: with hi 0.3 and blend 0.03, x = 0.27 still counts fully,
    // 0.3 counts half and 0.33 not at all.
    return Smooth01(lo - blend, lo + blend, x) * (1.f - Smooth01(hi - blend, hi + blend, x));
}

float NumberOr(const Json& j, const char* key, float fallback) {
    // A value of the wrong type is treated like a missing one, without an error.
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

// Sums several layers of smoothed random lattice values, each octave twice as fine as the one
// before, then stretches the result to fill 0..1. The same seed and settings repeat the same
// ground. The data's resolution and size must already be set, as both are read here.
void Noise(TerrainData& data, const Json& j) {
    const int res = data.heightmapResolution();
    const Vector3 size = data.size();
    RandomGenerator random(static_cast<uint64_t>(NumberOr(j, "seed", 1)));
    // The lower limit keeps the division by scale below from blowing up.
    const float scale = std::max(NumberOr(j, "scale", 60.f), 1e-3f);
    const int octaves = std::clamp(static_cast<int>(NumberOr(j, "octaves", 4)), 1, 8);
    const float persistence = std::clamp(NumberOr(j, "persistence", 0.5f), 0.f, 1.f);
    constexpr int kLattice = 64;
    // Each octave has its own 64 x 64 block of random values, so 4 octaves take 16384. Reusing one
    // block would make the octaves repeat each other's pattern.
    std::vector<float> lattice(static_cast<size_t>(kLattice * kLattice * octaves));
    for (float& v : lattice)
        v = random.Value();
    std::vector<float> h(static_cast<size_t>(res * res));
    float lo = 1e30f, hi = -1e30f;
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            // Position in lattice cells: on a terrain 100 wide with scale 60, x runs from 0 to
            // about 1.67 in the first octave.
            const float px = static_cast<float>(x) / static_cast<float>(res - 1) * size.x / scale;
            const float pz = static_cast<float>(z) / static_cast<float>(res - 1) * size.z / scale;
            float sum = 0, amp = 1, freq = 1;
            for (int o = 0; o < octaves; ++o) {
                const float fx = px * freq, fz = pz * freq;
                const int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
                const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
                auto at = [&](int i, int k) {
                    // Wraps the index into 0..63 and also handles negatives: 64 becomes 0 and -1
                    // becomes 63. Ground wider than 64 lattice cells therefore repeats its
                    // pattern.
                    const int ii = ((i % kLattice) + kLattice) % kLattice,
                              kk = ((k % kLattice) + kLattice) % kLattice;
                    return lattice[static_cast<size_t>((o * kLattice + kk) * kLattice + ii)];
                };
                // Easing the fractions makes the slope zero at lattice points, so no creases show
                // along the lattice lines.
                const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
                const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * sx;
                const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * sx;
                sum += (a + (b - a) * sz) * amp;
                // With persistence 0.5 the octaves weigh 1, 0.5, 0.25 and so on, so finer bumps
                // are lower.
                amp *= persistence;
                freq *= 2.f;
            }
            h[static_cast<size_t>(z * res + x)] = sum;
            lo = std::min(lo, sum);
            hi = std::max(hi, sum);
        }
    }
    // Needs the lowest and highest sum of the whole grid, hence the second pass. If all sums are
    // equal the ground is set to 0 instead of dividing by zero.
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            data.SetHeight(x, z, hi > lo ? (h[static_cast<size_t>(z * res + x)] - lo) / (hi - lo) : 0.f);
}

// Bilinear read of channel `c` (0..1) of an image at fractions (u, v) from its top-left corner.
float ImageAt(const Texture& t, float u, float v, int c) {
    // Scaling by width - 1 puts u = 0 on the first pixel and u = 1 exactly on the last. The right
    // and lower neighbours are limited to the image, so the last pixel blends with itself.
    const float fx = std::clamp(u, 0.f, 1.f) * static_cast<float>(t.width - 1);
    const float fy = std::clamp(v, 0.f, 1.f) * static_cast<float>(t.height - 1);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, t.width - 1), y1 = std::min(y0 + 1, t.height - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto px = [&](int x, int y) {
        return static_cast<float>(
                   t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) *
                                4 +
                            static_cast<size_t>(c)]) /
               255.f;
    };
    const float a = px(x0, y0) + (px(x1, y0) - px(x0, y0)) * tx;
    const float b = px(x0, y1) + (px(x1, y1) - px(x0, y1)) * tx;
    return a + (b - a) * ty;
}

// Wrapping bilinear colour of a texture at texture coordinates (u, v), v up from the bottom row.
Vector4 Tiled(const Texture& t, float u, float v) {
    // Pixel centres lie at half steps, hence the 0.5. For a texture 4 wide, u = 0 gives -0.5:
    // column -1 wraps to 3 and is mixed half and half with column 0, so repeats join without a
    // seam.
    const float fx = (u - std::floor(u)) * static_cast<float>(t.width) - 0.5f;
    // Turns v over, because the rows are stored from the top.
    const float fy = (1.f - (v - std::floor(v))) * static_cast<float>(t.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto px = [&](int x, int y) {
        x = ((x % t.width) + t.width) % t.width;
        y = ((y % t.height) + t.height) % t.height;
        const uint8_t* p =
            &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
        return Vector4(p[0], p[1], p[2], p[3]) / 255.f;
    };
    return glm::mix(glm::mix(px(x0, y0), px(x0 + 1, y0), tx),
                    glm::mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), tx), ty);
}

// Largest height gap (0..1 of the terrain's height) between every sample the columns `xs` by rows `zs`
// cover and the triangles drawn through them, split like the chunk meshes: (x0 z0, x0 z1, x1 z1), (x0 z0,
// x1 z1, x1 z0).
float LevelError(const TerrainData& data, const std::vector<int>& xs, const std::vector<int>& zs) {
    float worst = 0;
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            const float ha = data.GetHeight(x0, z0), hb = data.GetHeight(x0, z1);
            const float hc = data.GetHeight(x1, z1), hd = data.GetHeight(x1, z0);
            // Corners are included, and samples on shared edges are simply checked twice. When
            // columns and rows are one sample apart there is nothing between the corners, so the
            // error is zero apart from rounding.
            for (int gz = z0; gz <= z1; ++gz) {
                for (int gx = x0; gx <= x1; ++gx) {
                    const float tx = static_cast<float>(gx - x0) / static_cast<float>(x1 - x0);
                    const float tz = static_cast<float>(gz - z0) / static_cast<float>(z1 - z0);
                    // Height on the triangle that holds the point, chosen by the diagonal from
                    // (x0, z0) to (x1, z1). With ha 0, hb 0.2 and hc 0.4, the point tx 0.25, tz
                    // 0.5 lies at 0.1 + 0.05 = 0.15.
                    const float h = tz >= tx ? ha + tz * (hb - ha) + tx * (hc - hb)
                                             : ha + tx * (hd - ha) + tz * (hc - hd);
                    worst = std::max(worst, std::abs(data.GetHeight(gx, gz) - h));
                }
            }
        }
    }
    return worst;
}

// Gives every triangle corners of its own carrying its face normal, so light worked out at the
// corners shows the facets.
void Facet(Mesh& mesh, std::vector<uint32_t>& tris) {
    // New arrays are filled while the old ones are still read through the indices, and they
    // replace the mesh's arrays only after the loop.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    vertices.reserve(tris.size());
    normals.reserve(tris.size());
    uv.reserve(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 p0 = mesh.vertices[tris[t]], p1 = mesh.vertices[tris[t + 1]],
                      p2 = mesh.vertices[tris[t + 2]];
        const Vector3 face = glm::cross(p1 - p0, p2 - p0);
        const float area = glm::length(face);
        for (size_t k = 0; k < 3; ++k) {
            vertices.push_back(mesh.vertices[tris[t + k]]);
            uv.push_back(mesh.uv[tris[t + k]]);
            // A triangle with almost no area has no usable direction, so it gets a normal pointing
            // up.
            normals.push_back(area > 1e-12f ? face / area : Vector3(0, 1, 0));
            // The old index has been used by now. The list ends up as 0, 1, 2, ... with no corner
            // shared.
            tris[t + k] = static_cast<uint32_t>(t + k);
        }
    }
    mesh.vertices = std::move(vertices);
    mesh.normals = std::move(normals);
    mesh.uv = std::move(uv);
}

}  // namespace

// Terrain data as a scene field; see Terrain.h for the keys.
struct TerrainDataReader {
    // Checks everything before touching `out`, which is assigned only at the end, so a failed load
    // leaves the old value in place. Heights must be filled before the layer weights, because
    // splat rules sample them. When several sources are given, heightFile goes before heightmap
    // and heightmap before noise; alphamap goes before splat.
    static bool Load(std::shared_ptr<TerrainData>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_object()) {
            ctx.Error(j, "expected a terrain description object");
            return false;
        }
        static const char* const kKeys[] = {"resolution", "size",     "heightmap", "heightFile",
                                            "noise",      "alphamap", "splat",     "alphamapResolution"};
        // A misspelled key fails the load instead of being skipped in silence.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
                ctx.Error(it.value(), "unknown terrain key \"" + it.key() + "\"");
                return false;
            }
        }
        Vector3 size(100, 20, 100);
        if (j.contains("size") && !FieldCodec<Vector3>::Load(size, j["size"], ctx))
            return false;
        // A height of 0 is accepted and gives flat ground; width and length are divided by later
        // and must be above 0.
        if (size.x <= 0 || size.z <= 0 || size.y < 0) {
            ctx.Error(j["size"], "terrain size must be positive");
            return false;
        }
        Texture heightImage;
        if (j.contains("heightmap")) {
            std::string error;
            const Json& h = j["heightmap"];
            const std::string file = h.is_string() ? AssetPaths::Resolve(h.get<std::string>()) : "";
            if (file.empty()) {
                ctx.Error(h, "heightmap not found under the asset folders");
                return false;
            }
            if (!LoadPng(file, heightImage, error)) {
                ctx.Error(h, error);
                return false;
            }
        }
        // Without an explicit resolution the image's width decides, so its columns map one to one
        // onto samples. A given resolution wins and the image is resampled to it.
        int res = heightImage.width > 0 ? heightImage.width : 129;
        if (j.contains("resolution")) {
            // The type is tested before the value is read. At least 2 samples are needed, as
            // positions are divided by resolution - 1.
            if (!j["resolution"].is_number_integer() || j["resolution"].get<int>() < 2 ||
                j["resolution"].get<int>() > 4097) {
                ctx.Error(j["resolution"], "resolution must be an integer from 2 to 4097");
                return false;
            }
            res = j["resolution"].get<int>();
        }
        auto data = std::make_shared<TerrainData>();
        // Must come before any SetHeight call, since it sets the grid the samples go into.
        data->SetResolution(res, size);
        if (j.contains("heightFile")) {
            // Raw 16-bit heights, little-endian, rows along +z from z = 0: the generator's format.
            const Json& h = j["heightFile"];
            const std::string file = h.is_string() ? AssetPaths::Resolve(h.get<std::string>()) : "";
            std::ifstream in(file, std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            // The length must match exactly: resolution 129 needs 129 x 129 x 2 = 33282 bytes. A
            // file that cannot be opened yields no bytes and ends here too.
            if (file.empty() || bytes.size() != static_cast<size_t>(res) * static_cast<size_t>(res) * 2) {
                ctx.Error(h, file.empty()
                                 ? "height file not found under the asset folders"
                                 : "height file does not hold resolution x resolution 16-bit samples");
                return false;
            }
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x) {
                    const size_t i =
                        (static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x)) * 2;
                    // Low byte first: the bytes 0 and 128 give 32768, which is about 0.5 of the
                    // terrain's height.
                    data->SetHeight(x, z, static_cast<float>(bytes[i] | (bytes[i + 1] << 8)) / 65535.f);
                }
        } else if (heightImage.width > 0) {
            // Image rows run from the top while z runs upwards, so z = 0 reads the bottom row.
            // Only the first channel counts as height.
            for (int z = 0; z < res; ++z)
                for (int x = 0; x < res; ++x)
                    data->SetHeight(x, z,
                                    ImageAt(heightImage, static_cast<float>(x) / static_cast<float>(res - 1),
                                            1.f - static_cast<float>(z) / static_cast<float>(res - 1), 0));
        } else if (j.contains("noise")) {
            if (!j["noise"].is_object()) {
                ctx.Error(j["noise"], "expected {\"seed\": 1, \"scale\": 60, ...}");
                return false;
            }
            Noise(*data, j["noise"]);
        }
        if (j.contains("alphamap")) {
            std::string error;
            const Json& a = j["alphamap"];
            const std::string file = a.is_string() ? AssetPaths::Resolve(a.get<std::string>()) : "";
            Texture splat;
            if (file.empty() || !LoadPng(file, splat, error)) {
                ctx.Error(a, file.empty() ? "alphamap not found under the asset folders" : error);
                return false;
            }
            // The four colour channels become the weights of layers 0 to 3. The map is square with
            // the image's width as its side, and ImageAt stretches the image's height to fit.
            data->SetAlphamapSize(splat.width, 4);
            for (int z = 0; z < splat.width; ++z)
                for (int x = 0; x < splat.width; ++x)
                    for (int l = 0; l < 4; ++l)
                        data->SetAlpha(
                            x, z, l,
                            ImageAt(splat, static_cast<float>(x) / static_cast<float>(splat.width - 1),
                                    1.f - static_cast<float>(z) / static_cast<float>(splat.width - 1), l));
        } else if (j.contains("splat")) {
            const Json& rules = j["splat"];
            if (!rules.is_array() || rules.empty() || rules.size() > Terrain::kMaxLayers) {
                ctx.Error(rules, "\"splat\" must hold 1 to 4 layer rules");
                return false;
            }
            // A missing or non-integer value quietly stays at 128. The lower limit of 2 keeps ares
            // - 1 above zero.
            int ares = 128;
            if (j.contains("alphamapResolution") && j["alphamapResolution"].is_number_integer())
                ares = std::clamp(j["alphamapResolution"].get<int>(), 2, 4096);
            const int layerCount = static_cast<int>(rules.size());
            data->SetAlphamapSize(ares, layerCount);
            for (int z = 0; z < ares; ++z) {
                for (int x = 0; x < ares; ++x) {
                    const float lx = static_cast<float>(x) / static_cast<float>(ares - 1) * size.x;
                    const float lz = static_cast<float>(z) / static_cast<float>(ares - 1) * size.z;
                    // Rules compare height as a fraction of the terrain's full height, so they
                    // keep working when size.y changes. Flat ground of height 0 counts as fraction
                    // 0.
                    const float h01 = size.y > 0 ? data->SampleHeight(lx, lz) / size.y : 0.f;
                    // The normal's y is the cosine of the slope angle: 0.866 gives about 30
                    // degrees. Clamping stops rounding just past 1 from turning acos into NaN.
                    const float slope =
                        glm::degrees(std::acos(std::clamp(data->SampleNormal(lx, lz).y, -1.f, 1.f)));
                    float w[Terrain::kMaxLayers] = {}, sum = 0;
                    for (int l = 0; l < layerCount; ++l) {
                        const Json& r = rules[static_cast<size_t>(l)];
                        if (!r.is_object()) {
                            ctx.Error(r, "a splat rule is an object like {\"maxHeight\": 0.3}");
                            return false;
                        }
                        // The default limits lie beyond the possible range by more than the blend,
                        // so a limit left out has no effect. With only maxHeight 0.3, ground at
                        // fraction 0.3 gets weight 0.5 whatever its slope.
                        w[l] =
                            Band(h01, NumberOr(r, "minHeight", -1.f), NumberOr(r, "maxHeight", 2.f), 0.03f) *
                            Band(slope, NumberOr(r, "minSlope", -10.f), NumberOr(r, "maxSlope", 100.f), 4.f);
                        sum += w[l];
                    }
                    // Weights are scaled to add up to 1. Where no rule applies, layer 0 takes all
                    // of it so that no spot is left bare.
                    for (int l = 0; l < layerCount; ++l)
                        data->SetAlpha(x, z, l, sum > 0 ? w[l] / sum : (l == 0 ? 1.f : 0.f));
                }
            }
        }
        out = std::move(data);
        return true;
    }
    static void Copy(const std::shared_ptr<TerrainData>& src, std::shared_ptr<TerrainData>& dst,
                     CloneContext&) {
        // Clones share one TerrainData, so changing its heights through one shows in the other.
        dst = src;
    }
};

void TerrainLayer::Describe(TypeInfo<TerrainLayer>& t) {
    t.Field("name", &TerrainLayer::name)
        .Field("texture", &TerrainLayer::texture)
        .Field("tint", &TerrainLayer::tint)
        .Field("tileSize", &TerrainLayer::tileSize);
}

Terrain::~Terrain() {
    // Takes the pointer out of RenderWorld if it is still listed; a second removal does nothing.
    OnDisable();
}

void Terrain::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().terrains, this, renderSlot);
}
void Terrain::OnDisable() {
    // Removal moves the last terrain into the gap, and the lambda lets Remove update that
    // terrain's private slot.
    RenderWorld::Remove(RenderWorld::Get().terrains, renderSlot,
                        [](Terrain* t) -> int& { return t->renderSlot; });
}
void Terrain::OnDestroy() {
    OnDisable();
}

Vector3 Terrain::GetPosition() const {
    return transform()->position();
}

// Only the object's position is taken off the point; rotation and scale play no part. Without data
// the ground counts as a flat plane at the object's height.
float Terrain::SampleHeight(Vector3 worldPosition) const {
    const Vector3 origin = GetPosition();
    if (!terrainData)
        return origin.y;
    return origin.y + terrainData->SampleHeight(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

Vector3 Terrain::SampleNormal(Vector3 worldPosition) const {
    const Vector3 origin = GetPosition();
    if (!terrainData)
        return Vector3(0, 1, 0);
    return terrainData->SampleNormal(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

float Terrain::GetLayerWeight(Vector3 worldPosition, int layer) const {
    // Without a weight map the first layer covers everything, just as in the baked texture.
    if (!terrainData || terrainData->alphamapResolution() == 0)
        return layer == 0 ? 1.f : 0.f;
    const Vector3 local = worldPosition - GetPosition();
    const Vector3 size = terrainData->size();
    const int res = terrainData->alphamapResolution();
    // Takes the nearest map sample without blending. With 128 samples over 100 units, local x 25
    // gives 31.75 and so sample 32; points outside the terrain use its border.
    const int x =
        static_cast<int>(std::lround(std::clamp(local.x / size.x, 0.f, 1.f) * static_cast<float>(res - 1)));
    const int z =
        static_cast<int>(std::lround(std::clamp(local.z / size.z, 0.f, 1.f) * static_cast<float>(res - 1)));
    return terrainData->GetAlpha(x, z, layer);
}

Bounds Terrain::worldBounds() const {
    // Covers the full possible height range, not the actual peaks. Without data the box shrinks to
    // the object's position.
    const Vector3 size = terrainData ? terrainData->size() : Vector3(0);
    return Bounds::FromMinMax(GetPosition(), GetPosition() + size);
}

// Builds on demand and reuses the result while the data's version equals builtFrom. Layers,
// flatShading and basemapResolution are read during that rebuild. Removing the data empties the
// chunk list.
const TerrainGeometry& Terrain::geometry() {
    if (terrainData && built.builtFrom != terrainData->version())
        Rebuild();
    if (!terrainData)
        built.chunks.clear();
    return built;
}

// Works in three passes: the error of every chunk and level, then the meshes whose skirts depend
// on the neighbours' errors, then the baked texture and its material. It expects terrainData to be
// set, which geometry() checks.
void Terrain::Rebuild() {
    const TerrainData& data = *terrainData;
    const int res = data.heightmapResolution();
    const Vector3 size = data.size();
    built.chunks.clear();
    // Recorded before the early return, so data too small to draw is not tried again on each call.
    built.builtFrom = data.version();
    if (res < 2)
        return;
    const int cells = res - 1;
    const float stepX = size.x / static_cast<float>(cells), stepZ = size.z / static_cast<float>(cells);
    // Sample columns of a level: every `step`-th, always including the chunk's far edge.
    auto columns = [](int from, int count, int step) {
        std::vector<int> at;
        // The loop stops short of the far edge, so that edge is added exactly once. From 32 with
        // count 10 and step 4 this gives 32, 36, 40 and 42.
        for (int i = 0; i < count; i += step)
            at.push_back(from + i);
        at.push_back(from + count);
        return at;
    };
    // The step doubles with each level but never exceeds the chunk's shorter side: a border chunk
    // of 5 x 32 cells asks for 8 at level 3 and gets 5.
    auto stepOf = [](int lod, int nx, int nz) { return std::min(1 << lod, std::max(1, std::min(nx, nz))); };
    // Every level's error first: skirts hang below every chunk edge, finest level too, as deep as this
    // level and a neighbour at its coarsest can stray together, so no step between them opens a gap to
    // the sky, and no deeper, since every metre of skirt is rasterised even where the ground hides it.
    const int across = (cells + kChunkCells - 1) / kChunkCells;
    // The count is rounded up so a partial chunk covers the rest: 100 cells make 4 chunks per
    // side, the last one 4 cells wide.
    std::vector<std::array<float, TerrainGeometry::kLodCount>> errors(static_cast<size_t>(across * across));
    for (int cz = 0; cz < cells; cz += kChunkCells) {
        for (int cx = 0; cx < cells; cx += kChunkCells) {
            const int nx = std::min(kChunkCells, cells - cx), nz = std::min(kChunkCells, cells - cz);
            auto& e = errors[static_cast<size_t>((cz / kChunkCells) * across + cx / kChunkCells)];
            for (int lod = 0; lod < TerrainGeometry::kLodCount; ++lod) {
                const int step = stepOf(lod, nx, nz);
                // LevelError works in fractions, so size.y turns the result into world units, as
                // the skirts need.
                e[static_cast<size_t>(lod)] =
                    LevelError(data, columns(cx, nx, step), columns(cz, nz, step)) * size.y;
            }
        }
    }
    // Added to every skirt, so even perfectly flat chunks get one.
    constexpr float kSkirtMargin = 0.5f;
    for (int cz = 0; cz < cells; cz += kChunkCells) {
        for (int cx = 0; cx < cells; cx += kChunkCells) {
            const int nx = std::min(kChunkCells, cells - cx), nz = std::min(kChunkCells, cells - cz);
            const int gx = cx / kChunkCells, gz = cz / kChunkCells;
            float neighbours = 0.f;
            for (const auto& [dx, dz] :
                 {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                // Chunks at the terrain's border have fewer neighbours. The last entry of a
                // neighbour's errors is its coarsest level.
                if (gx + dx >= 0 && gx + dx < across && gz + dz >= 0 && gz + dz < across)
                    neighbours = std::max(neighbours,
                                          errors[static_cast<size_t>((gz + dz) * across + gx + dx)].back());
            }
            // Rugged neighbours are not drawn at their coarsest near the eye: a tenth of the ground's
            // height has always covered the step there.
            neighbours = std::min(neighbours, size.y * 0.1f);
            TerrainGeometry::Chunk chunk;
            for (int lod = 0; lod < TerrainGeometry::kLodCount; ++lod) {
                const int step = stepOf(lod, nx, nz);
                const std::vector<int> xs = columns(cx, nx, step), zs = columns(cz, nz, step);
                chunk.errors[lod] = errors[static_cast<size_t>(gz * across + gx)][static_cast<size_t>(lod)];
                // With a height of 20, a level error of 0.2 and a neighbour error of 3, the
                // neighbour part is cut to 2 and the skirt hangs 0.5 + 0.2 + 2 = 2.7 deep.
                const float skirtDepth = kSkirtMargin + chunk.errors[lod] + neighbours;
                auto mesh = std::make_shared<Mesh>();
                mesh->name = "TerrainChunk";
                // Appends one vertex and returns its index. Here gx and gz are heightmap samples
                // and hide the chunk numbers of the same name outside. Normals come from the data
                // rather than the mesh, so shared sample points match across levels and chunks.
                // The uv spans the whole terrain, since all chunks use one texture.
                auto vertex = [&](int gx, int gz, float drop) {
                    const float px = static_cast<float>(gx) * stepX, pz = static_cast<float>(gz) * stepZ;
                    mesh->vertices.emplace_back(px, data.GetHeight(gx, gz) * size.y - drop, pz);
                    mesh->normals.push_back(data.SampleNormal(px, pz));
                    mesh->uv.emplace_back(static_cast<float>(gx) / static_cast<float>(cells),
                                          static_cast<float>(gz) / static_cast<float>(cells));
                    return static_cast<uint32_t>(mesh->vertices.size() - 1);
                };
                // The ground grid goes in first, row by row, so sample (x, z) has index z * cols +
                // x. The triangles and edge lists below rely on that.
                for (int gz : zs)
                    for (int gx : xs)
                        vertex(gx, gz, 0.f);
                std::vector<uint32_t> tris;
                const auto cols = static_cast<uint32_t>(xs.size());
                for (uint32_t z = 0; z + 1 < zs.size(); ++z) {
                    for (uint32_t x = 0; x + 1 < cols; ++x) {
                        const uint32_t a = z * cols + x, b = (z + 1) * cols + x;
                        // The diagonal runs from a to b + 1, the same split LevelError measures.
                        // With 3 columns, the cell at x 1, z 0 gives (1, 4, 5) and (1, 5, 2), both
                        // facing up.
                        tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
                    }
                }
                // Each edge walked so the skirt faces outwards: (top i, top i+1, bottom i).
                auto edge = [&](const std::vector<uint32_t>& top, bool flip) {
                    std::vector<uint32_t> bottom;
                    for (uint32_t t : top) {
                        // Has to be a copy, because vertex() appends to the same array and may
                        // move its contents.
                        const Vector3 v = mesh->vertices[t];
                        // Recovers the sample from the position: with 100 units over 128 cells, x
                        // = 25 divides to 32. Rounding absorbs small float errors that cutting off
                        // would turn into the sample before.
                        bottom.push_back(vertex(static_cast<int>(std::lround(v.x / stepX)),
                                                static_cast<int>(std::lround(v.z / stepZ)), skirtDepth));
                    }
                    for (size_t i = 0; i + 1 < top.size(); ++i) {
                        // Both branches make the same two triangles per segment with opposite
                        // winding.
                        if (flip) {
                            tris.insert(tris.end(), {top[i], bottom[i], top[i + 1], top[i + 1], bottom[i],
                                                     bottom[i + 1]});
                        } else {
                            tris.insert(tris.end(), {top[i], top[i + 1], bottom[i], top[i + 1], bottom[i + 1],
                                                     bottom[i]});
                        }
                    }
                };
                // South is the row at the lowest z and west the column at the lowest x. Corner
                // samples appear in two lists, so each corner gets a skirt vertex for either side.
                std::vector<uint32_t> south, north, west, east;
                const auto rows = static_cast<uint32_t>(zs.size());
                for (uint32_t x = 0; x < cols; ++x)
                    south.push_back(x), north.push_back((rows - 1) * cols + x);
                for (uint32_t z = 0; z < rows; ++z)
                    west.push_back(z * cols), east.push_back(z * cols + cols - 1);
                // All edges are walked towards growing x or z, so opposite sides need opposite
                // winding to face away from the chunk.
                edge(south, false);
                edge(north, true);
                edge(west, true);
                edge(east, false);
                // Runs after the skirts so they get facets too, and before SetTriangles because it
                // rewrites the indices.
                if (flatShading)
                    Facet(*mesh, tris);
                mesh->SetTriangles(std::move(tris), 0);
                mesh->RecalculateBounds();
                chunk.lods[lod] = mesh;
            }
            // The finest level stands for the whole chunk; its skirt is part of the box.
            chunk.bounds = chunk.lods[0]->bounds();
            built.chunks.push_back(chunk);
        }
    }

    const int b = std::clamp(basemapResolution, 16, 4096);
    auto basemap = std::make_shared<Texture>();
    basemap->name = "TerrainBasemap";
    // Keeps the terrain's border from blending with the opposite side of the texture.
    basemap->wrap = Texture::Wrap::Clamp;
    basemap->Resize(b, b);
    // Layers beyond kMaxLayers are ignored.
    const int layerCount = std::min(static_cast<int>(layers.size()), kMaxLayers);
    const int ares = data.alphamapResolution();
    for (int row = 0; row < b; ++row) {
        // Row 0 is the top of the image and so the far z edge. Adding 0.5 samples the pixel's
        // centre: with 16 rows, row 0 lies at v = 0.96875.
        const float v = 1.f - (static_cast<float>(row) + 0.5f) / static_cast<float>(b);
        for (int col = 0; col < b; ++col) {
            const float u = (static_cast<float>(col) + 0.5f) / static_cast<float>(b);
            const float lx = u * size.x, lz = v * size.z;
            // The plain ground colour used when the terrain has no layers.
            Vector4 c(0.45f, 0.55f, 0.3f, 1);
            if (layerCount > 0) {
                c = Vector4(0);
                float sum = 0;
                for (int l = 0; l < layerCount; ++l) {
                    // Holds for layers the weight map does not cover: the first shows fully, the
                    // others not at all.
                    float w = l == 0 ? 1.f : 0.f;
                    if (ares > 0 && l < data.alphamapLayers()) {
                        // Blends the four nearest weights, so a coarse map does not leave square
                        // blocks in a finer texture. Neighbours past the last sample are held at
                        // the border.
                        const float fx = u * static_cast<float>(ares - 1),
                                    fz = v * static_cast<float>(ares - 1);
                        const int x0 = static_cast<int>(fx), z0 = static_cast<int>(fz);
                        const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
                        const float a0 =
                            data.GetAlpha(x0, z0, l) +
                            (data.GetAlpha(std::min(x0 + 1, ares - 1), z0, l) - data.GetAlpha(x0, z0, l)) *
                                tx;
                        const int z1 = std::min(z0 + 1, ares - 1);
                        const float a1 =
                            data.GetAlpha(x0, z1, l) +
                            (data.GetAlpha(std::min(x0 + 1, ares - 1), z1, l) - data.GetAlpha(x0, z1, l)) *
                                tx;
                        w = a0 + (a1 - a0) * tz;
                    }
                    if (w <= 0)
                        continue;
                    const TerrainLayer& layer = layers[static_cast<size_t>(l)];
                    Vector4 lc = layer.tint;
                    // A texture without enough pixel data for four bytes per pixel is passed over,
                    // and the layer shows its tint alone.
                    if (layer.texture && layer.texture->width > 0 &&
                        layer.texture->pixels.size() >=
                            static_cast<size_t>(layer.texture->width * layer.texture->height * 4)) {
                        // tileSize is the ground covered by one repeat: at 25 units with tiles of
                        // 10 the coordinate is 2.5, halfway through the third repeat. The lower
                        // limit prevents division by zero.
                        const float tile = std::max(layer.tileSize, 1e-3f);
                        lc *= Tiled(*layer.texture, lx / tile, lz / tile);
                    }
                    c += lc * w;
                    sum += w;
                }
                // Dividing by the sum keeps brightness right when weights do not add up to 1, as
                // those from an alphamap image need not. With no weight at all the first layer's
                // tint fills in.
                c = sum > 0 ? c / sum : layers[0].tint;
            }
            uint8_t* p =
                &basemap
                     ->pixels[(static_cast<size_t>(row) * static_cast<size_t>(b) + static_cast<size_t>(col)) *
                              4];
            // Rounds to the nearest byte: 0.45 becomes 114.75 and is stored as 115.
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
        }
    }
    // The material object is kept across rebuilds and only its settings and texture are replaced,
    // so pointers to it stay current.
    if (!built.material)
        built.material = std::make_shared<Material>();
    built.material->name = "Terrain";
    built.material->mainTexture = basemap;
    // The meshes carry the facets in their normals; light per corner is what keeps the ground cheap.
    built.material->flatShading = false;
    built.material->vertexLighting = true;
    built.material->lit = true;
}

// Gives code outside this file access to the reader; RegisterRenderComponents passes it to
// GeometryFields.
bool Terrain::ReadData(std::shared_ptr<TerrainData>& out, const Json& j, LoadContext& ctx) {
    return TerrainDataReader::Load(out, j, ctx);
}

void Terrain::Describe(TypeInfo<Terrain>& t) {
    // Only the authored values are listed. The built geometry and the RenderWorld slot are left
    // out, as they come from enabling and drawing the terrain.
    t.Field("terrainData", &Terrain::terrainData)
        .Field("layers", &Terrain::layers)
        .Field("flatShading", &Terrain::flatShading)
        .Field("basemapResolution", &Terrain::basemapResolution)
        .Field("lodPixelError", &Terrain::lodPixelError);
}

}  // namespace Engine
