/*
 * Turns glTF files into engine meshes, materials, clips and a node tree, and caches the models by
 * asset path. A load resolves the path, reads the bytes, bounds the JSON nesting, lets tinygltf
 * parse, and then runs Builder, whose stages go in a fixed order: meshes pick up materials, nodes
 * refer to meshes, and clips need the node paths. ImportContext travels through the parser's
 * callbacks as their user pointer and carries the folder limits, the decoded images and the
 * warnings. A structural error drops the whole model, while a bad picture or a skin only adds a
 * warning. Templates are detached object trees made from a cached model and handed to the runtime.
 */
#include "engine/model/ModelImporter.h"

#include "engine/io/SceneLoader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

// The one place tinygltf is compiled; images go through the engine's own decoder.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

using ModelPtr = std::shared_ptr<const ModelImporter::Model>;

// Keyed by the asset path exactly as the caller wrote it, so two spellings of one file are
// imported twice. Failed imports are not stored, so the next request tries again.
std::unordered_map<std::string, ModelPtr>& Models() {
    static std::unordered_map<std::string, ModelPtr> models;
    return models;
}
// An entry may hold a Ref that no longer resolves, so test it before use, as LoadTemplate does.
std::unordered_map<std::string, Ref<GameObject>>& Templates() {
    static std::unordered_map<std::string, Ref<GameObject>> templates;
    return templates;
}

// Everything one import needs besides the parsed file: where it may read, and the images it decoded.
struct ImportContext {
    std::string assetPath;
    fs::path root;    ///< The asset folder the model lies in; nothing outside it is read.
    fs::path folder;  ///< The model's own folder, which its relative paths start from.
    // Keyed by glTF image index. A missing key means the picture has not been loaded yet or could
    // not be decoded; textures that name the same image share one object.
    std::unordered_map<int, std::shared_ptr<Texture>> images;
    // Logged by Import only once the build has succeeded; a failed import reports just its error.
    std::vector<std::string> warnings;

    // Resolves links and dot segments, then looks at the path from root to the file. With root
    // /game/assets, /game/assets/models/a.bin gives models/a.bin and passes, while
    // /game/other/a.bin gives ../other/a.bin and is refused. weakly_canonical also accepts a file
    // that does not exist, so a missing file is still judged by its place.
    bool Contains(const fs::path& file) const {
        std::error_code ec;
        const fs::path full = fs::weakly_canonical(file, ec);
        if (ec)
            return false;
        const auto rel = full.lexically_relative(root);
        // The relative path is empty when the two have no common base, such as different drives on
        // Windows, and that counts as outside.
        return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
    }
};

// No model of ours comes near this; a larger file is refused before it is read.
constexpr std::uintmax_t kMaxModelBytes = std::uintmax_t{64} << 20;

// Reads a whole regular file. The size limit of 64 MiB holds for each file read this way: the
// model, its external buffers and its pictures. An empty file succeeds with no bytes, and out is
// left alone when the file is refused.
bool ReadBytes(const fs::path& file, std::vector<unsigned char>& out) {
    std::error_code ec;
    // On error file_size returns the largest possible value, so a failed query is already refused
    // by the size test.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxModelBytes || ec)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The glTF parser recurses into nested values, so their depth is bounded before it runs.
bool CheckModelJson(const std::vector<unsigned char>& bytes, const std::string& file, std::string& error) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A binary model has a 12-byte header and then an 8-byte chunk header, so fewer than 20 bytes
    // cannot hold any JSON text and are checked as they stand.
    if (text.size() >= 20 && text.substr(0, 4) == "glTF") {
        // A binary model's JSON is its first chunk: its length sits at byte 12, its text from 20.
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + 12, sizeof length);
        // substr stops at the end of the view, so a stored length larger than the file does not
        // reach past the bytes.
        text = text.substr(20, length);
    }
    std::string nested;
    if (JsonDocument::CheckNesting(text, file, nested))
        return true;
    // The message is taken to begin with the file name and one separator, which are cut off
    // because Load puts the asset path in front of the error. A message shorter than that would
    // make substr throw.
    error = "at " + nested.substr(file.size() + 1);
    return false;
}

// ---- file access kept inside the asset folder ----------------------------------------------------

// Existence is answered truthfully so that reading a file outside the folder fails with the reason.
bool FsExists(const std::string& file, void*) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Names come back unchanged, so a tilde or an environment variable in a model's file names is not
// expanded.
std::string FsExpand(const std::string& file, void*) {
    return file;
}

// The parser calls this for files the model refers to, such as external buffers. user is the
// ImportContext that Import registered, so that context has to live until parsing is over.
bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    auto* ctx = static_cast<ImportContext*>(user);
    if (!ctx->Contains(file)) {
        // The message shows the path relative to the model's folder, close to how the model names
        // it, rather than a full path on this machine.
        if (err)
            *err = "\"" + fs::path(file).lexically_relative(ctx->folder).generic_string() +
                   "\" lies outside the asset folder";
        return false;
    }
    if (!ReadBytes(file, *out)) {
        if (err)
            *err = "\"" + fs::path(file).filename().string() + "\" cannot be read";
        return false;
    }
    return true;
}

// Fills the write slot of the callback table with a refusal, so nothing the parser does through it
// can change a file.
bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err)
        *err = "models are never written";
    return false;
}

// Decodes one picture and stores it under its glTF image index. On failure it adds a warning and
// stores nothing, so TextureOf finds no entry and the material goes without a picture. Used both
// for pictures inside the model and for those beside it.
bool DecodeInto(ImportContext& ctx, int index, const std::string& label, const uint8_t* bytes, size_t size) {
    auto texture = std::make_shared<Texture>();
    std::string error;
    if (!DecodeImage(bytes, size, *texture, error)) {
        ctx.warnings.push_back("image " + std::to_string(index) + " (" + label + ") is left out: " + error);
        return false;
    }
    texture->name = label;
    ctx.images[index] = std::move(texture);
    return true;
}

// The parser's hook for pictures embedded in the model. Pictures in files of their own are left to
// ExternalImage, because TINYGLTF_NO_EXTERNAL_IMAGE stops the parser from loading them. The error
// and warning strings stay unused; problems go to the context's warnings instead.
bool LoadImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    auto* ctx = static_cast<ImportContext*>(user);
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // size_t.
    DecodeInto(*ctx, index, image->name.empty() ? "image " + std::to_string(index) : image->name, bytes,
               static_cast<size_t>(std::max(size, 0)));
    return true;  // A broken picture leaves its texture out, not the whole model.
}

// ---- accessors ---------------------------------------------------------------------------------

class Reader {
public:
    // Both arguments are held by reference and must outlive the Reader. Floats and Indices record
    // a reason through Fail before they return false, so a caller can simply return false itself.
    Reader(const tinygltf::Model& m, std::string& e) : model(m), error(e) {}

    // Reads accessor `index` as floats, `components` per element (glTF's normalisation rules for integers).
    bool Floats(int index, std::vector<int> allowedComponents, std::vector<float>& out, int& components) {
        const tinygltf::Accessor* a = Accessor(index);
        if (!a)
            return false;
        components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a->type));
        // An unknown accessor type gives -1 components, which no caller allows, so it stops here
        // before the count is cast to size_t below.
        if (std::find(allowedComponents.begin(), allowedComponents.end(), components) ==
            allowedComponents.end()) {
            return Fail("accessor " + std::to_string(index) + " has " + std::to_string(components) +
                        " components per element, which does not fit its use");
        }
        const unsigned char* data = nullptr;
        size_t stride = 0;
        if (!Locate(*a, index, data, stride))
            return false;
        // The output is tightly packed whatever the stride in the buffer: 10 elements of 3
        // components give 30 floats.
        out.assign(a->count * static_cast<size_t>(components), 0.f);
        if (!data)
            return true;  // No buffer view: all zeros.
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a->componentType));
        // Steps by stride, so interleaved data works. With floats at a stride of 24 bytes and 3
        // components, component 1 of element 2 is read at 2 * 24 + 1 * 4 = 52 bytes and stored at
        // out[2 * 3 + 1] = out[7].
        for (size_t e = 0; e < a->count; ++e) {
            for (int c = 0; c < components; ++c) {
                out[e * static_cast<size_t>(components) + static_cast<size_t>(c)] = Component(
                    data + e * stride + static_cast<size_t>(c * size), a->componentType, a->normalized);
            }
        }
        return true;
    }

    // Reads a triangle index list as integers, because a float cannot hold every index above 2^24
    // exactly. Whether an index fits the vertex count is not known here; Meshes checks that.
    bool Indices(int index, std::vector<uint32_t>& out) {
        const tinygltf::Accessor* a = Accessor(index);
        if (!a)
            return false;
        if (a->type != TINYGLTF_TYPE_SCALAR || (a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                                a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                                a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
            return Fail("index accessor " + std::to_string(index) + " is not of unsigned integers");
        }
        const unsigned char* data = nullptr;
        size_t stride = 0;
        if (!Locate(*a, index, data, stride))
            return false;
        out.assign(a->count, 0u);
        // Without a buffer view data is null, the loop does not run and each index stays 0.
        for (size_t e = 0; data && e < a->count; ++e) {
            const unsigned char* p = data + e * stride;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[e] = *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                    out[e] = Load<uint16_t>(p);
                    break;
                default:
                    out[e] = Load<uint32_t>(p);
                    break;
            }
        }
        return true;
    }

    // Keeps the first message, so the innermost cause survives when outer code fails as well. The
    // string must therefore be empty when an import starts. The false result lets callers write
    // return Fail(...).
    bool Fail(const std::string& what) {
        if (error.empty())
            error = what;
        return false;
    }

private:
    template <class T>
    static T Load(const unsigned char* p) {
        // Copied rather than cast, because an offset from the file need not be aligned for T. The
        // bytes are taken in host order, which matches glTF's little-endian data on little-endian
        // machines.
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    // Converts one component. A normalised integer becomes its fraction of the type's largest
    // value, so an unsigned byte of 51 gives 51 / 255 = 0.2; without the flag the same byte gives
    // 51.
    static float Component(const unsigned char* p, int type, bool normalized) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return Load<float>(p);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return normalized ? *p / 255.f : *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                const float v = Load<uint16_t>(p);
                return normalized ? v / 65535.f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = static_cast<int8_t>(*p);
                // Signed types reach one step further below zero than above: -128 / 127 is about
                // -1.008, so the result is held at -1.
                return normalized ? std::max(v / 127.f, -1.f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                const float v = Load<int16_t>(p);
                return normalized ? std::max(v / 32767.f, -1.f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                // The normalized flag is not consulted for 32-bit integers, and values above 2^24
                // are rounded to the nearest float.
                return static_cast<float>(Load<uint32_t>(p));
            default:
                return 0.f;
        }
    }

    // Looks up an accessor and turns away those the rest of the class cannot read. An index of -1,
    // which stands for an absent link, is refused as well, so callers test optional links
    // beforehand.
    const tinygltf::Accessor* Accessor(int index) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
            Fail("accessor " + std::to_string(index) + " does not exist");
            return nullptr;
        }
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        // A sparse accessor keeps replacement values apart from its main data. Reading the main
        // data alone would give wrong numbers without any sign of it, hence the error.
        if (a.sparse.isSparse) {
            Fail("accessor " + std::to_string(index) + " is sparse, which is not supported");
            return nullptr;
        }
        // The size of an unknown type is -1, which would become an enormous element size once
        // Locate casts it.
        if (tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) <= 0) {
            Fail("accessor " + std::to_string(index) + " has an unknown component type");
            return nullptr;
        }
        return &a;
    }

    // The first element's bytes and the step between elements, after checking that every element is inside
    // the buffer; null data for an accessor without a buffer view.
    bool Locate(const tinygltf::Accessor& a, int index, const unsigned char*& data, size_t& stride) {
        data = nullptr;
        // stride is left untouched on this path, and callers must test data before they read.
        if (a.bufferView < 0)
            return true;
        if (a.bufferView >= static_cast<int>(model.bufferViews.size())) {
            return Fail("accessor " + std::to_string(index) + " names a missing buffer view");
        }
        const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size())) {
            return Fail("buffer view " + std::to_string(a.bufferView) + " names a missing buffer");
        }
        const tinygltf::Buffer& b = model.buffers[static_cast<size_t>(v.buffer)];
        // Bytes in one element: a float vector of 3 components takes 4 * 3 = 12.
        const size_t element =
            static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType))) *
            static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
        // A stride of 0 in the file means the elements lie directly behind one another.
        stride = v.byteStride ? v.byteStride : element;
        const size_t start = v.byteOffset + a.byteOffset;
        const size_t viewEnd = v.byteOffset + v.byteLength;
        // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
        // a stride of 32 end at start + 2 * 32 + 12 = start + 76. An empty accessor ends where it
        // starts, since count - 1 would wrap around.
        const size_t end = a.count == 0 ? start : start + stride * (a.count - 1) + element;
        if (viewEnd > b.data.size() || end > viewEnd || start > viewEnd) {
            return Fail("accessor " + std::to_string(index) + " reads past the end of buffer " +
                        std::to_string(v.buffer));
        }
        data = b.data.data() + start;
        return true;
    }

    const tinygltf::Model& model;
    std::string& error;
};

// ---- conversion into the engine's left-handed space: X is mirrored -------------------------------------

Vector3 MirrorX(float x, float y, float z) {
    // Negating a single axis is what changes the handedness. Vertex positions and normals and node
    // translations all go through here, so they stay in step.
    return Vector3(-x, y, z);
}
// Mirroring X reverses turns about Y and Z but not those about X, so y and z change sign while x
// and w stay. A quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). The
// arguments come in glTF's order x, y, z, w, while the constructor takes w first.
Quaternion MirrorX(float x, float y, float z, float w) {
    return Quaternion(w, x, -y, -z);
}

// Fills a node's local pose, from its matrix if it has one and otherwise from whichever of
// translation, rotation and scale are given; parts that are absent keep the values out already
// had. A matrix is split into those three parts, which cannot express shear.
void NodePose(const tinygltf::Node& n, ModelImporter::Node& out) {
    if (n.matrix.size() == 16) {
        // glTF stores matrices column by column: elements 0-2, 4-6 and 8-10 are the axes and 12-14
        // the translation.
        const auto& m = n.matrix;
        Vector3 c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
        // The length of each axis is its scale, so a second column of (0, 2, 0) gives a y scale of
        // 2.
        Vector3 s(glm::length(c0), glm::length(c1), glm::length(c2));
        // A negative triple product means the axes are mirrored, which no rotation can express.
        // Moving the flip into the x scale leaves a proper rotation for quat_cast.
        if (glm::dot(glm::cross(c0, c1), c2) < 0.f)
            s.x = -s.x;
        // An axis of zero length is left as it is, since dividing it by its scale would put NaNs
        // into the rotation.
        const glm::mat3 r(s.x != 0.f ? c0 / s.x : c0, s.y != 0.f ? c1 / s.y : c1, s.z != 0.f ? c2 / s.z : c2);
        const Quaternion q = glm::quat_cast(r);
        out.position = MirrorX(float(m[12]), float(m[13]), float(m[14]));
        out.rotation = MirrorX(q.x, q.y, q.z, q.w);
        // Scale factors run along the node's own axes, so mirroring the space leaves them as they
        // are.
        out.scale = s;
        return;
    }
    if (n.translation.size() == 3)
        out.position = MirrorX(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
    if (n.rotation.size() == 4) {
        // Rotations in a file may be slightly off unit length, and Quat::Rotate expects unit
        // length.
        out.rotation = Quat::Normalize(
            MirrorX(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])));
    }
    if (n.scale.size() == 3)
        out.scale = Vector3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
}

// Converts one parsed model. materials, parents and paths run parallel to the file's own lists, so
// each source item needs its entry even when parts of it are unusable. The lists are filled as the
// stages run, so an instance serves a single Build, and the model, context and error string it
// refers to must outlive it.
class Builder {
public:
    Builder(const tinygltf::Model& m, ImportContext& c, std::string& e) : gl(m), ctx(c), read(m, e) {}

    bool Build(ModelImporter::Model& out) { return Materials() && Meshes(out) && Nodes(out) && Clips(out); }

private:
    bool Materials() {
        for (size_t i = 0; i < gl.materials.size(); ++i) {
            const tinygltf::Material& src = gl.materials[i];
            auto m = std::make_shared<Material>();
            m->name = src.name.empty() ? "Material" + std::to_string(i) : src.name;
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            // A factor that is not four numbers leaves the colour Material starts with.
            if (f.size() == 4)
                m->color = Vector4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
            m->doubleSided = src.doubleSided;
            // Only BLEND is drawn with blending. MASK becomes opaque as well, since the alpha
            // cutoff is not read.
            m->blend = src.alphaMode == "BLEND" ? Material::Blend::Alpha : Material::Blend::Opaque;
            // The presence of the extension is the whole signal; its contents are not looked at.
            m->lit = src.extensions.find("KHR_materials_unlit") == src.extensions.end();
            m->mainTexture = TextureOf(src.pbrMetallicRoughness.baseColorTexture.index);
            materials.push_back(std::move(m));
        }
        return true;
    }

    // Follows the links from texture to image to decoded picture and returns null when one is
    // missing, which leaves the material with its colour alone. Embedded pictures were decoded
    // during parsing; external ones are loaded on first use and then shared. A failed external
    // picture is not remembered, so another texture that names it tries and warns again.
    std::shared_ptr<Texture> TextureOf(int textureIndex) {
        if (textureIndex < 0 || textureIndex >= static_cast<int>(gl.textures.size()))
            return nullptr;
        const tinygltf::Texture& t = gl.textures[static_cast<size_t>(textureIndex)];
        const int source = t.source;
        if (source < 0 || source >= static_cast<int>(gl.images.size()))
            return nullptr;
        if (!ctx.images.count(source))
            ExternalImage(source);
        auto it = ctx.images.find(source);
        if (it == ctx.images.end())
            return nullptr;
        // Only magFilter and wrapS are consulted; minFilter and wrapT are ignored. Values other
        // than nearest and clamp leave the picture's setting unchanged.
        if (t.sampler >= 0 && t.sampler < static_cast<int>(gl.samplers.size())) {
            const tinygltf::Sampler& s = gl.samplers[static_cast<size_t>(t.sampler)];
            if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
                it->second->filter = Texture::Filter::Point;
            if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                it->second->wrap = Texture::Wrap::Clamp;
        }
        return it->second;
    }

    // Pictures beside the model file, read from inside the asset folder only.
    void ExternalImage(int index) {
        const tinygltf::Image& image = gl.images[static_cast<size_t>(index)];
        // An empty uri means the picture lies in one of the model's buffers, and a data: uri
        // carries it inline. Both are LoadImage's business during parsing, so there is no file to
        // look for.
        if (image.uri.empty() || image.uri.rfind("data:", 0) == 0)
            return;
        // Joining with an absolute uri drops the folder altogether, so it is the joined path that
        // must be tested against the asset folder.
        const fs::path file = ctx.folder / fs::path(image.uri);
        std::vector<unsigned char> bytes;
        if (!ctx.Contains(file)) {
            ctx.warnings.push_back("image \"" + image.uri +
                                   "\" lies outside the asset folder and is left out");
        } else if (!ReadBytes(file, bytes)) {
            ctx.warnings.push_back("image \"" + image.uri + "\" cannot be read and is left out");
        } else {
            DecodeInto(ctx, index, image.uri, bytes.data(), bytes.size());
        }
    }

    // Merges the triangle primitives of each glTF mesh into one engine mesh, each primitive as a
    // submesh with its own material entry. meshes and meshMaterials grow together, one entry per
    // source mesh even if all its primitives were skipped, because nodes refer to meshes by their
    // index in the file.
    bool Meshes(ModelImporter::Model& out) {
        for (size_t mi = 0; mi < gl.meshes.size(); ++mi) {
            const tinygltf::Mesh& src = gl.meshes[mi];
            auto mesh = std::make_shared<Mesh>();
            mesh->name = src.name.empty() ? "Mesh" + std::to_string(mi) : src.name;
            std::vector<std::shared_ptr<Material>> used;
            // Normals count only if each kept primitive has them; for texture coordinates and
            // colours one primitive is enough. The three flags decide after the loop which arrays
            // are recomputed or dropped.
            bool allNormals = true, anyUv = false, anyColor = false;
            // Advances only for primitives that are kept, so submesh numbers match positions in
            // used.
            int subMesh = 0;
            const std::string where = "mesh \"" + mesh->name + "\"";
            for (const tinygltf::Primitive& p : src.primitives) {
                // Triangle strips and fans have modes of their own and are skipped here too.
                if (p.mode != TINYGLTF_MODE_TRIANGLES) {
                    ctx.warnings.push_back(where + " has a primitive of lines or points, which is left out");
                    continue;
                }
                auto position = p.attributes.find("POSITION");
                if (position == p.attributes.end())
                    return read.Fail(where + " has a primitive without positions");
                std::vector<float> pos, nrm, uv, col;
                int n = 0;
                if (!read.Floats(position->second, {3}, pos, n))
                    return false;
                const size_t count = pos.size() / 3;
                // Where this primitive's vertices begin in the merged arrays. After a first
                // primitive of 24 vertices base is 24, and index 5 of the second one refers to
                // vertex 29.
                const size_t base = mesh->vertices.size();
                for (size_t v = 0; v < count; ++v)
                    mesh->vertices.push_back(MirrorX(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]));
                if (!Attribute(p, "NORMAL", {3}, count, nrm, n, where))
                    return false;
                allNormals = allNormals && !nrm.empty();
                // Fills the gap left by earlier primitives without normals, so that the ones added
                // now line up with their vertices. The filler does not matter, because allNormals
                // is then false and the normals are recalculated.
                mesh->normals.resize(base);
                for (size_t v = 0; v < count && !nrm.empty(); ++v)
                    mesh->normals.push_back(MirrorX(nrm[v * 3], nrm[v * 3 + 1], nrm[v * 3 + 2]));
                if (!Attribute(p, "TEXCOORD_0", {2}, count, uv, n, where))
                    return false;
                anyUv = anyUv || !uv.empty();
                mesh->uv.resize(base, Vector2(0.f));
                // A primitive without texture coordinates gets zeros, so the array keeps one entry
                // per vertex. A v of 0.25 in the file is stored as 0.75.
                for (size_t v = 0; v < count; ++v) {
                    // Pictures in glTF start at the top; the engine's v = 0 is the bottom row.
                    mesh->uv.push_back(uv.empty() ? Vector2(0.f) : Vector2(uv[v * 2], 1.f - uv[v * 2 + 1]));
                }
                // Attribute sets this to 3 or 4 when the primitive has colours; the starting value
                // is not used otherwise.
                int colorComponents = 4;
                if (!Attribute(p, "COLOR_0", {3, 4}, count, col, colorComponents, where))
                    return false;
                anyColor = anyColor || !col.empty();
                mesh->colors.resize(base, Vector4(1.f));
                for (size_t v = 0; v < count; ++v) {
                    // Vertices without a colour become white, and a colour of three components
                    // gets an alpha of 1, so coloured and plain primitives can share one array.
                    if (col.empty()) {
                        mesh->colors.emplace_back(1.f);
                    } else {
                        const float* c = &col[v * static_cast<size_t>(colorComponents)];
                        mesh->colors.emplace_back(c[0], c[1], c[2], colorComponents == 4 ? c[3] : 1.f);
                    }
                }
                std::vector<uint32_t> indices;
                if (p.indices >= 0) {
                    if (!read.Indices(p.indices, indices))
                        return false;
                } else {
                    // Without an index list the vertices themselves form the triangles, in order:
                    // 0, 1, 2, then 3, 4, 5.
                    for (uint32_t i = 0; i < count; ++i)
                        indices.push_back(i);
                }
                // Also keeps i + 1 and i + 2 inside the list in the loop below.
                if (indices.size() % 3 != 0)
                    return read.Fail(where + " has a triangle list that is not a multiple of 3");
                for (size_t i = 0; i < indices.size(); i += 3) {
                    // Tested against this primitive's own count before base is added; afterwards a
                    // bad index could pass for a vertex of another primitive.
                    if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) {
                        return read.Fail(where + " has an index past its " + std::to_string(count) +
                                         " vertices");
                    }
                    // Mirroring turns the faces inside out; swapping two corners turns them back.
                    const uint32_t b = indices[i + 1];
                    // With base 24, the corners (0, 1, 2) end up as (24, 26, 25).
                    indices[i] += static_cast<uint32_t>(base);
                    indices[i + 1] = indices[i + 2] + static_cast<uint32_t>(base);
                    indices[i + 2] = b + static_cast<uint32_t>(base);
                }
                mesh->SetTriangles(std::move(indices), subMesh++);
                std::shared_ptr<Material> material =
                    p.material >= 0 && p.material < static_cast<int>(materials.size())
                        ? materials[static_cast<size_t>(p.material)]
                        : RenderAssets::DefaultMaterial();
                // A primitive that names no material gets the default from RenderAssets, which
                // does not belong to this model and is therefore not altered.
                if (!col.empty() && p.material >= 0)
                    material->vertexColors = true;
                used.push_back(std::move(material));
            }
            // One primitive without normals has the whole mesh recalculated, including normals the
            // file did supply. This waits until all vertices and triangles are in place.
            if (!allNormals)
                mesh->RecalculateNormals();
            // Without a single real entry the array holds nothing but filler, so it is dropped;
            // the colours are treated the same way.
            if (!anyUv)
                mesh->uv.clear();
            if (!anyColor)
                mesh->colors.clear();
            mesh->RecalculateBounds();
            mesh->MarkChanged();
            out.meshes.push_back(std::move(mesh));
            out.meshMaterials.push_back(std::move(used));
        }
        return true;
    }

    // Reads an optional vertex attribute. If the primitive lacks it, the result is true with out
    // empty and components untouched, so callers test out to see whether it was there. The size
    // must match the positions, because the callers index it by vertex: 4 vertices with 3
    // components need exactly 12 floats.
    bool Attribute(const tinygltf::Primitive& p, const char* name, std::vector<int> allowed, size_t count,
                   std::vector<float>& out, int& components, const std::string& where) {
        out.clear();
        auto it = p.attributes.find(name);
        if (it == p.attributes.end())
            return true;
        if (!read.Floats(it->second, std::move(allowed), out, components))
            return false;
        if (out.size() != count * static_cast<size_t>(components)) {
            return read.Fail(where + ": " + name + " has a different count than its positions");
        }
        return true;
    }

    // Copies the nodes under the file's own indices, links children to parents, picks the roots,
    // bounds the depth, and finally builds the name paths that Clips uses. Nodes outside the
    // chosen scene stay in the list but are not reached from the roots.
    bool Nodes(ModelImporter::Model& out) {
        const int count = static_cast<int>(gl.nodes.size());
        out.nodes.resize(gl.nodes.size());
        parents.assign(gl.nodes.size(), -1);
        for (int i = 0; i < count; ++i) {
            const tinygltf::Node& n = gl.nodes[static_cast<size_t>(i)];
            ModelImporter::Node& node = out.nodes[static_cast<size_t>(i)];
            node.name = n.name.empty() ? "Node" + std::to_string(i) : n.name;
            NodePose(n, node);
            if (n.mesh >= static_cast<int>(out.meshes.size()))
                return read.Fail("node \"" + node.name + "\" names a missing mesh");
            // May be -1 for a node without a mesh; BuildTemplate tests for that.
            node.mesh = n.mesh;
            if (n.skin >= 0)
                ctx.warnings.push_back("node \"" + node.name + "\" is skinned; it is drawn without its skin");
            for (int c : n.children) {
                // A node already given a parent is refused, which also catches a child listed
                // twice under the same node.
                if (c < 0 || c >= count || c == i || parents[static_cast<size_t>(c)] >= 0) {
                    return read.Fail("node \"" + node.name +
                                     "\" has a child that is missing or has another parent");
                }
                parents[static_cast<size_t>(c)] = i;
                node.children.push_back(c);
            }
        }
        // Scene 0 stands in when the file names no default. If the chosen scene does not exist,
        // each node without a parent becomes a root.
        const int scene = gl.defaultScene >= 0 ? gl.defaultScene : 0;
        if (scene < static_cast<int>(gl.scenes.size())) {
            for (int r : gl.scenes[static_cast<size_t>(scene)].nodes) {
                if (r < 0 || r >= count || parents[static_cast<size_t>(r)] >= 0)
                    return read.Fail("the scene names a node that is missing or not at the top");
                out.roots.push_back(r);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                if (parents[static_cast<size_t>(i)] < 0)
                    out.roots.push_back(i);
            }
        }
        // A loop of parents would have no top; every node reached from a root is visited once.
        // The tree is walked recursively when the template is built, so its depth is bounded here.
        constexpr int kMaxNodeDepth = 128;
        std::vector<bool> seen(gl.nodes.size(), false);
        bool tooDeep = false;
        std::function<bool(int, int)> visit = [&](int i, int depth) {
            // Also trips when the scene lists the same root twice.
            if (seen[static_cast<size_t>(i)])
                return false;
            // Roots count as depth 1, so a chain of 128 nodes passes and one of 129 is refused.
            if (depth > kMaxNodeDepth) {
                tooDeep = true;
                return false;
            }
            seen[static_cast<size_t>(i)] = true;
            for (int c : out.nodes[static_cast<size_t>(i)].children) {
                if (!visit(c, depth + 1))
                    return false;
            }
            return true;
        };
        for (int r : out.roots) {
            if (!visit(r, 1))
                return read.Fail(tooDeep ? "the node tree is nested deeper than " +
                                               std::to_string(kMaxNodeDepth) + " levels"
                                         : std::string("the node tree loops"));
        }
        // A path joins the names from the top node down, so a node "hip" under "body" gets
        // "body/hip". It leaves out the extra root object that BuildTemplate puts above the glTF
        // nodes. Siblings of the same name get the same path.
        paths.resize(gl.nodes.size());
        for (int i = 0; i < count; ++i) {
            std::string path = out.nodes[static_cast<size_t>(i)].name;
            for (int p = parents[static_cast<size_t>(i)]; p >= 0; p = parents[static_cast<size_t>(p)]) {
                path = out.nodes[static_cast<size_t>(p)].name + "/" + path;
            }
            paths[static_cast<size_t>(i)] = path;
        }
        return true;
    }

    // Makes one clip per glTF animation and one channel per animated node property. Channels name
    // their target by path instead of node index, so a clip carries no link to this model's node
    // list.
    bool Clips(ModelImporter::Model& out) {
        for (size_t ai = 0; ai < gl.animations.size(); ++ai) {
            const tinygltf::Animation& src = gl.animations[ai];
            auto clip = std::make_shared<AnimationClip>();
            clip->name = src.name.empty() ? "Animation" + std::to_string(ai) : src.name;
            const std::string where = "animation \"" + clip->name + "\"";
            for (const tinygltf::AnimationChannel& ch : src.channels) {
                // Handled before the node and sampler are checked, so a morph channel is skipped
                // rather than failing the import.
                if (ch.target_path == "weights") {
                    ctx.warnings.push_back(where + " has morph weights, which are left out");
                    continue;
                }
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(gl.nodes.size()) ||
                    ch.sampler < 0 || ch.sampler >= static_cast<int>(src.samplers.size())) {
                    return read.Fail(where + " has a channel with a missing node or sampler");
                }
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
                AnimationClip::Channel c;
                c.path = paths[static_cast<size_t>(ch.target_node)];
                const bool rotation = ch.target_path == "rotation";
                if (ch.target_path == "translation") {
                    c.property = AnimationClip::Property::Position;
                } else if (rotation) {
                    c.property = AnimationClip::Property::Rotation;
                } else if (ch.target_path == "scale") {
                    c.property = AnimationClip::Property::Scale;
                } else {
                    return read.Fail(where + " animates \"" + ch.target_path +
                                     "\", which glTF does not have");
                }
                // Anything other than STEP becomes Linear, cubic splines included.
                c.interpolation = s.interpolation == "STEP" ? AnimationClip::Interpolation::Step
                                                            : AnimationClip::Interpolation::Linear;
                const bool cubic = s.interpolation == "CUBICSPLINE";
                if (cubic)
                    ctx.warnings.push_back(where +
                                           " uses cubic splines; its keys are joined by straight lines");
                std::vector<float> times, values;
                int n = 0;
                if (!read.Floats(s.input, {1}, times, n))
                    return false;
                if (!read.Floats(s.output, {rotation ? 4 : 3}, values, n))
                    return false;
                // A cubic key holds an incoming tangent, a value and an outgoing tangent. Ten
                // cubic rotation keys therefore need 10 * 4 * 3 = 120 floats, where ten linear
                // ones need 40.
                const size_t stride = static_cast<size_t>(n) * (cubic ? 3 : 1);
                if (values.size() != times.size() * stride)
                    return read.Fail(where + " has a different number of keys and values");
                c.times = times;
                for (size_t k = 0; k < times.size(); ++k) {
                    // For cubic keys this steps over the incoming tangent to the value itself:
                    // rotation key 2 starts at 2 * 12 + 4 = 28. For linear keys it is simply k *
                    // stride.
                    const float* v = &values[k * stride + (cubic ? static_cast<size_t>(n) : 0)];
                    c.values.push_back(rotation ? Vector4(v[0], -v[1], -v[2], v[3])
                                                : Vector4(MirrorX(v[0], v[1], v[2]), 0.f));
                }
                if (!clip->AddChannel(std::move(c)))
                    return read.Fail(where + " has key times that go back or are negative");
            }
            out.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tinygltf::Model& gl;
    ImportContext& ctx;
    Reader read;
    // One per glTF material, under the same index, which is how primitives look them up.
    std::vector<std::shared_ptr<Material>> materials;
    // Parent index for each node, -1 for one without a parent.
    std::vector<int> parents;
    // Filled at the end of Nodes; empty before that.
    std::vector<std::string> paths;
};

// Runs one import from path to finished model without touching the caches. On failure it returns
// null with the reason in error, worded to follow the asset path that Load puts in front.
std::shared_ptr<ModelImporter::Model> Import(const std::string& assetPath, std::string& error) {
    const std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        error = "cannot be found under the asset folders";
        return nullptr;
    }
    ImportContext ctx;
    ctx.assetPath = assetPath;
    std::error_code ec;
    // Both this folder and the roots are brought to canonical form, because lexically_relative
    // compares paths purely as text.
    ctx.folder = fs::weakly_canonical(fs::path(file), ec).parent_path();
    for (const std::string& r : AssetPaths::Roots()) {
        const fs::path root = fs::weakly_canonical(r, ec);
        const auto rel = ctx.folder.lexically_relative(root);
        // The first root that holds the model's folder wins. A model lying directly in a root
        // gives ".", which passes, and a root that cannot be resolved is passed over.
        if (!ec && !rel.empty() && *rel.begin() != "..") {
            ctx.root = root;
            break;
        }
    }
    std::vector<unsigned char> bytes;
    // Without a root Contains has nothing to compare with, so the model is refused even though its
    // file was found.
    if (ctx.root.empty() || !ReadBytes(file, bytes)) {
        error = "cannot be read";
        return nullptr;
    }
    if (!CheckModelJson(bytes, file, error))
        return nullptr;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FsExists, &FsExpand, &FsRead, &FsWrite, &ctx});
    loader.SetImageLoader(&LoadImage, &ctx);
    tinygltf::Model gl;
    std::string err, warn;
    // The first four bytes decide between binary and text, not the file extension.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const bool ok =
        binary ? loader.LoadBinaryFromMemory(&gl, &err, &warn, bytes.data(),
                                             static_cast<unsigned int>(bytes.size()), ctx.folder.string())
               : loader.LoadASCIIFromString(&gl, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size()), ctx.folder.string());
    if (!ok) {
        error = err.empty() ? "is not a glTF 2.0 file" : err;
        // The parser ends its messages with line breaks, which would otherwise split the log
        // entry.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return nullptr;
    }
    auto model = std::make_shared<ModelImporter::Model>();
    model->path = assetPath;
    Builder builder(gl, ctx, error);
    if (!builder.Build(*model))
        return nullptr;
    for (const std::string& w : ctx.warnings)
        Log::Warning(assetPath + ": " + w);
    return model;
}

// Builds a detached object tree: a root named after the file, the glTF roots as its children, and
// the rest below. Renderers and the Animation component share the meshes, materials and clips of
// the cached model instead of copying them. Returns null, after logging why, if the components are
// not registered or no runtime is running.
GameObject* BuildTemplate(const ModelImporter::Model& model) {
    if (!Registry::Global().Find(std::type_index(typeid(MeshRenderer))) ||
        !Registry::Global().Find(std::type_index(typeid(Animation)))) {
        Log::Error(model.path + ": register the render and animation components before loading models");
        return nullptr;
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error(model.path + ": a model template needs a running runtime");
        return nullptr;
    }
    SceneBuild build;
    build.objects.push_back(Runtime::CreateDetached(fs::path(model.path).stem().string()));
    GameObject* root = build.objects.back().get();
    build.roots.push_back(root);
    std::function<void(int, Transform*)> add = [&](int index, Transform* parent) {
        const ModelImporter::Node& n = model.nodes[static_cast<size_t>(index)];
        build.objects.push_back(Runtime::CreateDetached(n.name));
        // Plain pointers are kept across the recursion, because growing build.objects may move its
        // entries but not the objects they point to.
        GameObject* go = build.objects.back().get();
        Transform* t = go->transform();
        // The parent is set first, so the local pose that follows is relative to it.
        t->SetParent(parent, false);
        t->SetLocalPosition(n.position);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        if (n.mesh >= 0) {
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = model.meshes[static_cast<size_t>(n.mesh)];
            r->materials = model.meshMaterials[static_cast<size_t>(n.mesh)];
        }
        for (int c : n.children)
            add(c, t);
    };
    for (int r : model.roots)
        add(r, root->transform());
    if (!model.clips.empty()) {
        // Sits on the added root, directly above the glTF roots, where the clip paths begin. The
        // first clip in the file becomes the selected one.
        auto* a = root->AddComponent<Animation>();
        a->clips = model.clips;
        a->clip = model.clips.front()->name;
    }
    return runtime->KeepTemplate(build);
}

}  // namespace

// Returns the cached model or imports it. The reason for a failure goes to the log here, so
// callers with an error string of their own only point to the log.
std::shared_ptr<const ModelImporter::Model> ModelImporter::Load(const std::string& assetPath) {
    if (auto it = Models().find(assetPath); it != Models().end())
        return it->second;
    std::string error;
    std::shared_ptr<Model> model = Import(assetPath, error);
    if (!model) {
        Log::Error(assetPath + ": " + error);
        return nullptr;
    }
    Models()[assetPath] = model;
    return model;
}

// Returns the existing template while its Ref still resolves. Otherwise a new one is built, from
// the cached model if there is one, without reading the file again. A failed build is not
// recorded, so a later call can succeed once the runtime and components are ready.
GameObject* ModelImporter::LoadTemplate(const std::string& assetPath) {
    if (auto it = Templates().find(assetPath); it != Templates().end() && it->second)
        return it->second.Get();
    ModelPtr model = Load(assetPath);
    if (!model)
        return nullptr;
    GameObject* root = BuildTemplate(*model);
    if (root)
        Templates()[assetPath] = Ref<GameObject>(root);
    return root;
}

std::shared_ptr<Mesh> ModelImporter::LoadMesh(const std::string& path, std::string& error) {
    // Splits "models/x.glb#Body" into file and mesh name. The last # counts, so a file name may
    // contain one when a mesh name follows, but a mesh name may not.
    const size_t hash = path.rfind('#');
    const std::string file = path.substr(0, hash);
    ModelPtr model = Load(file);
    if (!model) {
        error = "the model cannot be read (see the log)";
        return nullptr;
    }
    // A path without a mesh name means the first mesh in the file.
    if (hash == std::string::npos) {
        if (model->meshes.empty())
            error = "the model has no mesh";
        return model->meshes.empty() ? nullptr : model->meshes.front();
    }
    const std::string name = path.substr(hash + 1);
    // The first match wins when names repeat, and an unnamed mesh is found as "Mesh0", "Mesh1" and
    // so on. The mesh is shared with the cache, so changing it changes it for each user.
    for (const auto& m : model->meshes) {
        if (m->name == name)
            return m;
    }
    error = "no mesh \"" + name + "\" in " + file;
    return nullptr;
}

std::shared_ptr<AnimationClip> ModelImporter::LoadClip(const std::string& assetPath,
                                                       const std::string& clipName, std::string& error) {
    ModelPtr model = Load(assetPath);
    if (!model) {
        error = assetPath + " cannot be read (see the log)";
        return nullptr;
    }
    // Names must match exactly. An unnamed animation is found by its position in the file, as
    // "Animation0" for the first.
    for (const auto& c : model->clips) {
        if (c->name == clipName)
            return c;
    }
    error = "no clip \"" + clipName + "\" in " + assetPath;
    return nullptr;
}

// Registers this importer as the source of clips, templates and meshes. The template hook is set
// only if a SceneLoader exists at the time of the call, so create that first.
void ModelImporter::Install() {
    for (const char* extension : {".gltf", ".glb"}) {
        ClipLibrary::SetLoader(extension, &ModelImporter::LoadClip);
        // Scenes may then write {"template": "models/x.gltf"}.
        if (SceneLoader* loader = SceneLoader::Current())
            loader->SetTemplateLoader(extension, [](const std::string& path) { return LoadTemplate(path); });
    }
    RenderAssets::SetMeshLoader(&ModelImporter::LoadMesh);
}

// Drops the cached entries. Meshes and clips still held elsewhere live on through their shared
// pointers, but a later load reads the file again and yields new objects distinct from those.
void ModelImporter::Clear() {
    Models().clear();
    Templates().clear();
}

}  // namespace Engine
