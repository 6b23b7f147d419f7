/*
 * Turns JSON scene values into shared textures, meshes and materials. Each lookup first tries a
 * program-wide cache under a key made from the path or the description; a miss builds the asset,
 * stores it and hands out the same pointer, so a change made through one holder shows in all.
 * Materials fetch their textures through the same route. Errors travel up as a string until a
 * loader holding a LoadContext reports them against a JSON node, while unreadable texture and
 * model files are logged and replaced so that loading goes on.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"
#include "engine/math/RandomGenerator.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshPrimitives.h"

namespace Engine {

namespace {

// The maps hold strong references, so an asset lives until Clear even when nothing uses it. Key
// prefixes keep sources apart: "file:" for paths to meshes and materials, "inline:" for material
// descriptions, "generated:" for made textures; texture files use the bare path.
struct Caches {
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::shared_ptr<Mesh>> meshes;
    std::map<std::string, std::shared_ptr<Material>> materials;
    RenderAssets::MeshLoader meshLoader;
    std::shared_ptr<Texture> white, dot;
    std::shared_ptr<Material> defaultMaterial;
};

// The static is built on first use, so a loader registered during static initialisation finds it
// ready.
Caches& Cache() {
    static Caches c;
    return c;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Writes one texel as four bytes in r, g, b, a order, row after row. The caller must keep x and y
// inside the texture.
void Put(Texture& t, int x, int y, Vector4 c) {
    uint8_t* p =
        &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Writes `out` only when every component is a number, so a bad value leaves the caller's colour as
// it was. With three components the preset alpha of 1 remains.
bool ReadColor(const Json& j, Vector4& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return false;
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            return false;
        v[i] = j[i].get<float>();
    }
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
}

// A missing or non-integer value gives `fallback` as it is, without clamping; only a value read
// from the JSON is held to lo..hi, so a "size" of 5000 becomes 2048.
int ReadInt(const Json& j, const char* key, int fallback, int lo, int hi) {
    if (!j.contains(key) || !j[key].is_number_integer())
        return fallback;
    return std::clamp(j[key].get<int>(), lo, hi);
}

// Tileable value noise on a `cells` lattice, in [0, 1].
float LatticeNoise(const std::vector<float>& lattice, int cells, float x, float y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    // Wraps indices into 0..cells-1, negative ones included: with 8 cells, 8 becomes 0 and -1
    // becomes 7. This joins opposite edges, which is what makes the noise tile.
    auto at = [&](int i, int k) {
        return lattice[static_cast<size_t>(((k % cells + cells) % cells) * cells +
                                           ((i % cells + cells) % cells))];
    };
    // Smoothstep weights are flat at both ends, so no creases show along the lattice lines; a tx
    // of 0.25 becomes about 0.156.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Needs at least one colour. With three, a t of 0.75 gives f = 1.5, an even mix of the second and
// third.
Vector4 Palette(const std::vector<Vector4>& colors, float t) {
    if (colors.size() == 1)
        return colors[0];
    const float f = std::clamp(t, 0.f, 1.f) * static_cast<float>(colors.size() - 1);
    // At t = 1, f is the last index; stopping one short keeps i + 1 in range, and the mix factor
    // of 1 still gives the last colour.
    const size_t i = std::min(static_cast<size_t>(f), colors.size() - 2);
    return glm::mix(colors[i], colors[i + 1], f - static_cast<float>(i));
}

bool ReadBool(const Json& j, bool& out) {
    if (!j.is_boolean())
        return false;
    out = j.get<bool>();
    return true;
}

bool ReadVec2(const Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return false;
    out = Vector2(j[0].get<float>(), j[1].get<float>());
    return true;
}

// Drawn where a texture file is missing or damaged: loud enough to be seen, and the level still plays.
std::shared_ptr<Texture> StandInTexture(const std::string& assetPath) {
    auto t = std::make_shared<Texture>();
    t->name = assetPath;
    t->Resize(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            Put(*t, x, y, Vector4(1, 0, 1, 1));
    return t;
}

// A path gives a texture even when its file fails, so null means a bad description. After such a
// failure `error` still holds text, so callers must test the pointer and not the string.
std::shared_ptr<Texture> TextureFromJson(const Json& j, std::string& error) {
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        if (auto texture = RenderAssets::LoadTexture(path, error))
            return texture;
        Log::Error(error + "; drawn magenta in its place");
        auto standIn = StandInTexture(path);
        // This is the key LoadTexture looks up, so later requests get the magenta texture as a
        // normal hit and the file is not tried again until Clear.
        Cache().textures[path] = standIn;  // Told once per file.
        return standIn;
    }
    if (j.is_object())
        return RenderAssets::GenerateTexture(j, error);
    error = "expected a texture path or {\"generate\": ...}";
    return nullptr;
}

}  // namespace

// Caches successes only; a direct caller that fails will have the path resolved and read again
// next time.
std::shared_ptr<Texture> RenderAssets::LoadTexture(const std::string& assetPath, std::string& error) {
    auto& cache = Cache().textures;
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    const std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        error = "texture \"" + assetPath + "\" cannot be found under the asset folders";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    if (!LoadPng(file, *texture, error))
        return nullptr;
    // The name drops folder and extension, "textures/grass.png" becoming "grass", while the cache
    // key keeps the whole path so that files of the same name in different folders stay apart.
    texture->name = std::filesystem::path(assetPath).stem().string();
    cache[assetPath] = texture;
    return texture;
}

std::shared_ptr<Texture> RenderAssets::GenerateTexture(const Json& j, std::string& error) {
    // The key is taken before defaults are filled in, so a dot with "size" 32 written out and one
    // without it are separate textures, though they look the same.
    const std::string key = "generated:" + j.dump();
    auto& cache = Cache().textures;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    if (!j.contains("generate") || !j["generate"].is_string()) {
        error = "a generated texture needs \"generate\": \"noise\", \"checker\", \"solid\" or \"dot\"";
        return nullptr;
    }
    const std::string kind = j["generate"].get<std::string>();
    std::vector<Vector4> colors;
    if (j.contains("colors")) {
        if (!j["colors"].is_array()) {
            error = "\"colors\" must be an array of colours";
            return nullptr;
        }
        for (const Json& c : j["colors"]) {
            Vector4 v;
            if (!ReadColor(c, v)) {
                error = "\"colors\" must hold [r, g, b] or [r, g, b, a] arrays";
                return nullptr;
            }
            colors.push_back(v);
        }
    }
    if (j.contains("color")) {
        Vector4 v;
        if (!ReadColor(j["color"], v)) {
            error = "\"color\" must be [r, g, b] or [r, g, b, a]";
            return nullptr;
        }
        // Added after any "colors", so "solid", which uses the last entry, prefers "color" when
        // both are given.
        colors.push_back(v);
    }
    // With no colours given, noise and checker use this white and grey pair, solid takes the grey,
    // and dot comes out white because it tints only when there is exactly one colour.
    if (colors.empty())
        colors = {Vector4(1, 1, 1, 1), Vector4(0.7f, 0.7f, 0.7f, 1)};
    const int size = ReadInt(j, "size", kind == "dot" ? 32 : 64, 1, 2048);
    auto t = std::make_shared<Texture>();
    t->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : kind;
    t->Resize(size, size);
    if (kind == "solid") {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                Put(*t, x, y, colors.back());
    } else if (kind == "checker") {
        const int cells = ReadInt(j, "cells", 8, 1, size);
        const Vector4 b = colors.size() > 1 ? colors[1] : colors[0];
        // Multiplying before dividing spreads the cells evenly when size is not a multiple of
        // them. With size 64 and 8 cells, x = 8 falls in column 1; in row 0 the sum is odd, so b
        // is drawn.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                Put(*t, x, y, ((x * cells / size + y * cells / size) & 1) ? b : colors[0]);
        // Point filtering keeps the borders between cells hard.
        t->filter = Texture::Filter::Point;
    } else if (kind == "noise") {
        const int cells = ReadInt(j, "scale", 8, 1, size);
        RandomGenerator random(static_cast<uint64_t>(ReadInt(j, "seed", 1, 0, 1 << 30)));
        // The fine lattice has four times the cells along each side, hence 16 times the values.
        std::vector<float> coarse(static_cast<size_t>(cells * cells)),
            fine(static_cast<size_t>(cells * cells * 16));
        // Both lattices draw from one generator, so the order of these loops is part of the
        // result: swapping them would change the picture made from a given seed.
        for (float& v : coarse)
            v = random.Value();
        for (float& v : fine)
            v = random.Value();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Maps the texture's width to exactly `cells` lattice steps, so the column after
                // the last would wrap to column 0 and the seam does not show.
                const float u = static_cast<float>(x) / static_cast<float>(size) * static_cast<float>(cells);
                const float w = static_cast<float>(y) / static_cast<float>(size) * static_cast<float>(cells);
                // The weights add up to 1, so n stays in 0..1 as Palette expects.
                const float n = 0.7f * LatticeNoise(coarse, cells, u, w) +
                                0.3f * LatticeNoise(fine, cells * 4, u * 4, w * 4);
                Put(*t, x, y, Palette(colors, n));
            }
        }
    } else if (kind == "dot") {
        const float r = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Measures from the pixel's centre to the middle in units of the radius. At size
                // 32, x = 0 gives -15.5 / 16, about -0.97; corners lie beyond 1 and clamp to zero
                // alpha.
                const float dx = (static_cast<float>(x) + 0.5f - r) / r,
                            dy = (static_cast<float>(y) + 0.5f - r) / r;
                const float fall = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                Vector4 c = colors.size() == 1 ? colors[0] : Vector4(1, 1, 1, 1);
                c.a *= fall * fall * (3 - 2 * fall);
                Put(*t, x, y, c);
            }
        }
        t->wrap = Texture::Wrap::Clamp;
    } else {
        error = "unknown generated texture \"" + kind + "\" (noise, checker, solid or dot)";
        return nullptr;
    }
    // Reached only for a known kind, so a failed description is never cached.
    cache[key] = t;
    return t;
}

std::shared_ptr<Mesh> RenderAssets::Primitive(const std::string& name, int segments, bool flat, float size,
                                              int cells, std::string& error) {
    // Every parameter enters the key, even one the shape ignores: two cubes with different
    // "segments" are separate meshes and do not share.
    const std::string key = name + "/" + std::to_string(segments) + "/" + (flat ? "f" : "s") + "/" +
                            std::to_string(size) + "/" + std::to_string(cells);
    auto& cache = Cache().meshes;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "cube") {
        mesh = MeshPrimitives::Cube();
    } else if (name == "sphere") {
        mesh = MeshPrimitives::Sphere(segments, flat);
    } else if (name == "cylinder") {
        mesh = MeshPrimitives::Cylinder(segments, flat);
    } else if (name == "capsule") {
        mesh = MeshPrimitives::Capsule(segments);
    } else if (name == "plane") {
        mesh = MeshPrimitives::Plane(size, cells);
    } else if (name == "quad") {
        mesh = MeshPrimitives::Quad();
    } else if (name == "decal") {
        mesh = MeshPrimitives::DecalQuad();
    } else {
        error = "unknown primitive \"" + name + "\" (cube, sphere, cylinder, capsule, plane, quad or decal)";
        return nullptr;
    }
    // The sphere and cylinder builders take `flat` themselves; these two do not, so their mesh is
    // converted here, before it is cached and shared.
    if (flat && (name == "capsule" || name == "plane"))
        MeshPrimitives::MakeFlat(*mesh);
    cache[key] = mesh;
    return mesh;
}

// Model paths already cached keep their meshes, because ReadMesh looks there before it calls the
// loader.
void RenderAssets::SetMeshLoader(MeshLoader loader) {
    Cache().meshLoader = std::move(loader);
}

// Applies keys as it meets them, so a false return can leave `out` half filled; the callers here
// pass a fresh Material and drop it on failure. `errorAt` must not be null and ends up pointing
// into `j`, so it is valid only while that JSON lives.
bool RenderAssets::ParseMaterial(const Json& j, Material& out, std::string& error, const Json** errorAt) {
    *errorAt = &j;
    if (!j.is_object()) {
        error = "expected a material object or a material file path";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        *errorAt = &v;
        bool ok = true;
        if (key == "name") {
            ok = v.is_string();
            if (ok)
                out.name = v.get<std::string>();
        } else if (key == "color") {
            ok = ReadColor(v, out.color);
        } else if (key == "texture") {
            // Returns at once to keep the texture's own message, which the general one below would
            // overwrite. A JSON null fails here, unlike in the texture field loader.
            out.mainTexture = TextureFromJson(v, error);
            if (!out.mainTexture)
                return false;
        } else if (key == "lit") {
            ok = ReadBool(v, out.lit);
        } else if (key == "vertexColors") {
            ok = ReadBool(v, out.vertexColors);
        } else if (key == "doubleSided") {
            ok = ReadBool(v, out.doubleSided);
        } else if (key == "flatShading") {
            ok = ReadBool(v, out.flatShading);
        } else if (key == "wind") {
            ok = v.is_number();
            if (ok)
                out.wind = v.get<float>();
        } else if (key == "vertexLighting") {
            ok = ReadBool(v, out.vertexLighting);
        } else if (key == "textureScale") {
            ok = ReadVec2(v, out.textureScale);
        } else if (key == "textureOffset") {
            ok = ReadVec2(v, out.textureOffset);
        } else if (key == "blend") {
            // A value that is not a string gets the same error as an unknown name. Integers are
            // refused too, although the Material::Blend field codec accepts them.
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s == "opaque") {
                out.blend = Material::Blend::Opaque;
            } else if (s == "alpha") {
                out.blend = Material::Blend::Alpha;
            } else if (s == "additive") {
                out.blend = Material::Blend::Additive;
            } else {
                error = "\"blend\" must be \"opaque\", \"alpha\" or \"additive\"";
                return false;
            }
        } else {
            error = "unknown material key \"" + key + "\"";
            return false;
        }
        if (!ok) {
            error = "material key \"" + key + "\" has a value of the wrong kind";
            return false;
        }
    }
    return true;
}

// No pixel is written here, so the colour is the one Resize leaves in a new texture.
std::shared_ptr<Texture> RenderAssets::White() {
    auto& c = Cache();
    if (!c.white) {
        c.white = std::make_shared<Texture>();
        c.white->name = "White";
        c.white->Resize(1, 1);
    }
    return c.white;
}

// The texture also lands in the general cache under its description, so a scene field with the
// same JSON shares it. The description is fixed and valid, so `error` is not looked at.
std::shared_ptr<Texture> RenderAssets::SoftDot() {
    auto& c = Cache();
    if (!c.dot) {
        std::string error;
        c.dot = GenerateTexture(Json{{"generate", "dot"}, {"size", 32}}, error);
    }
    return c.dot;
}

// One shared instance: editing it changes every object that uses the default.
std::shared_ptr<Material> RenderAssets::DefaultMaterial() {
    auto& c = Cache();
    if (!c.defaultMaterial) {
        c.defaultMaterial = std::make_shared<Material>();
        c.defaultMaterial->name = "Default";
        c.defaultMaterial->color = Vector4(0.8f, 0.8f, 0.8f, 1.f);
    }
    return c.defaultMaterial;
}

// The loader is carried across the reset, otherwise model paths would fail in ReadMesh until it
// was registered again. Assets still held elsewhere stay alive, but asking for them again builds
// new objects.
void RenderAssets::Clear() {
    MeshLoader keep = std::move(Cache().meshLoader);
    Cache() = Caches();
    Cache().meshLoader = std::move(keep);
}

// The position in `names` is the result, and LoadNamedEnum casts it straight to the enum, so names
// must stand in the order of the enum's values: "additive" gives 2 for a material blend.
bool LoadNameIndex(int& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v < 0 || v >= static_cast<int>(count)) {
            ctx.Error(j, "value out of range");
            return false;
        }
        out = v;
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < count; ++i) {
            if (s == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
        }
    }
    // Unknown names and values of other kinds both end here, with the accepted names listed in the
    // message.
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    ctx.Error(j, "expected one of " + list);
    return false;
}

bool LoadColor(Vector4& out, const Json& j, LoadContext& ctx) {
    if (!ReadColor(j, out)) {
        ctx.Error(j, "expected a colour [r, g, b] or [r, g, b, a]");
        return false;
    }
    return true;
}

bool RenderAssets::ReadMesh(std::shared_ptr<Mesh>& out, const Json& j, LoadContext& ctx) {
    std::string error;
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        auto& cache = Cache().meshes;
        if (auto it = cache.find("file:" + path); it != cache.end()) {
            out = it->second;
            return true;
        }
        // This fails without caching anything, so the same path can succeed once a loader has been
        // registered.
        if (!Cache().meshLoader) {
            ctx.Error(j, "mesh \"" + path + "\": no model reader is registered");
            return false;
        }
        auto mesh = Cache().meshLoader(path, error);
        if (!mesh) {
            // A model that only lends its shape is not the scene's structure: the level plays without it.
            Log::Error("mesh \"" + path + "\": " + (error.empty() ? std::string("cannot be read") : error) +
                       "; left empty");
            mesh = std::make_shared<Mesh>();
            mesh->name = path;
        }
        // The empty mesh is cached like a real one, so a broken model is logged once and the
        // loader is not asked again until Clear.
        cache["file:" + path] = mesh;
        out = mesh;
        return true;
    }
    if (!j.is_object() || !j.contains("primitive") || !j["primitive"].is_string()) {
        ctx.Error(j, "expected {\"primitive\": \"cube\"}, a model path or null");
        return false;
    }
    // Refusing unknown keys reports a typing slip such as "segment", which would otherwise quietly
    // give the default. A known optional key with a value of the wrong kind does fall back to its
    // default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "primitive" && k != "segments" && k != "flat" && k != "size" && k != "cells") {
            ctx.Error(it.value(), "unknown mesh key \"" + k + "\"");
            return false;
        }
    }
    // Held to 3..256, so 2 becomes 3; "size" below has no such limits.
    const int segments = ReadInt(j, "segments", 16, 3, 256);
    const bool flat = j.contains("flat") && j["flat"].is_boolean() && j["flat"].get<bool>();
    const float size = j.contains("size") && j["size"].is_number() ? j["size"].get<float>() : 10.f;
    const int cells = ReadInt(j, "cells", 10, 1, 1024);
    out = RenderAssets::Primitive(j["primitive"].get<std::string>(), segments, flat, size, cells, error);
    if (!out) {
        ctx.Error(j["primitive"], error);
        return false;
    }
    return true;
}

bool FieldCodec<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& out, const Json& j,
                                                 LoadContext& ctx) {
    std::string error;
    const Json* at = &j;
    if (j.is_null()) {
        out.reset();
        return true;
    }
    auto& cache = Cache().materials;
    if (j.is_string()) {
        const std::string path = j.get<std::string>();
        if (auto it = cache.find("file:" + path); it != cache.end()) {
            out = it->second;
            return true;
        }
        const std::string file = AssetPaths::Resolve(path);
        if (file.empty()) {
            ctx.Error(j, "material \"" + path + "\" cannot be found under the asset folders");
            return false;
        }
        JsonDocument doc;
        if (!doc.LoadFile(file, error)) {
            ctx.Error(j, error);
            return false;
        }
        auto material = std::make_shared<Material>();
        // `at` points into `doc`, so the message must be made while `doc` is in scope. The error
        // is then attached to `j`, the path in the scene, since the faulty node belongs to another
        // document.
        if (!RenderAssets::ParseMaterial(doc.root(), *material, error, &at)) {
            ctx.Error(j, doc.Describe(*at, error));
            return false;
        }
        cache["file:" + path] = material;
        out = material;
        return true;
    }
    // The name is part of the key, so materials that differ only in name stay separate objects.
    const std::string key = "inline:" + j.dump();
    if (auto it = cache.find(key); it != cache.end()) {
        out = it->second;
        return true;
    }
    auto material = std::make_shared<Material>();
    if (!RenderAssets::ParseMaterial(j, *material, error, &at)) {
        ctx.Error(*at, error);
        return false;
    }
    // Stored only after a full parse, so a half-filled material never reaches the cache.
    cache[key] = material;
    out = material;
    return true;
}

// An unreadable image file still succeeds with the magenta texture; only a malformed description
// fails, and then `out` has already been set to null.
bool FieldCodec<std::shared_ptr<Texture>>::Load(std::shared_ptr<Texture>& out, const Json& j,
                                                LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    std::string error;
    out = TextureFromJson(j, error);
    if (!out) {
        ctx.Error(j, error);
        return false;
    }
    return true;
}

}  // namespace Engine
