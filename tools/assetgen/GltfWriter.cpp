/*
 * Turns one model into the text of a self-contained glTF 2.0 file, its binary data embedded as
 * base64. Meshes and clips are first packed into one shared buffer; each addition returns an
 * accessor index, and the JSON refers to the data by that index alone. Positions, normals,
 * translations and rotations are mirrored on the way, and triangles are rewound to match. Node,
 * mesh and clip indices pass through unchanged, so the arrays must keep the model's order. The
 * buffer is written out last, when nothing more can be added.
 */
#include "tools/assetgen/GltfWriter.h"

#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "tools/assetgen/JsonNumber.h"

namespace Assetgen {

namespace {

using Json = nlohmann::ordered_json;

// Codes fixed by glTF, which takes them from OpenGL's enumerants.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Turns each three bytes into four characters and pads the last group with '='. The single byte 77
// gives 19 and 16 as its first two six-bit values, hence "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i];
        // Bytes past the end count as 0, so the last character before the padding has defined low
        // bits.
        const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0u;
        const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0u;
        const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

Json FloatArray(const float* values, size_t count) {
    Json array = Json::array();
    for (size_t i = 0; i < count; ++i)
        array.push_back(ShortFloat(values[i]));
    return array;
}

// Collects the binary buffer and the accessors and views that describe it.
class BufferBuilder {
public:
    // An entry's position in these arrays is its index in the file, so entries are only ever
    // appended.
    Json accessors = Json::array();
    Json views = Json::array();
    std::vector<uint8_t> bytes;

    /// Float vectors of `width` components; `withBounds` adds min and max.
    int AddFloats(const std::vector<float>& data, int width, const char* type, int target, bool withBounds) {
        // `data` is flat, so its size must be a multiple of `width`: 12 floats of width 3 make a
        // count of 4.
        const int view = AddView(data.data(), data.size() * sizeof(float), target);
        Json accessor = {{"bufferView", view},
                         {"componentType", kFloat},
                         {"count", data.size() / static_cast<size_t>(width)},
                         {"type", type}};
        // glTF requires bounds for vertex positions and for the key times of animations; the
        // callers ask for them just there.
        if (withBounds) {
            std::vector<float> lo(static_cast<size_t>(width), std::numeric_limits<float>::max());
            // lowest() rather than min(), which is the smallest positive float and would give a
            // wrong maximum for a component with only negative values.
            std::vector<float> hi(static_cast<size_t>(width), std::numeric_limits<float>::lowest());
            for (size_t i = 0; i < data.size(); ++i) {
                const size_t c = i % static_cast<size_t>(width);
                lo[c] = std::min(lo[c], data[i]);
                hi[c] = std::max(hi[c], data[i]);
            }
            accessor["min"] = FloatArray(lo.data(), lo.size());
            accessor["max"] = FloatArray(hi.data(), hi.size());
        }
        accessors.push_back(accessor);
        return static_cast<int>(accessors.size()) - 1;
    }

    // Picks the index width by the number of vertices, not of indices. Each index must be below
    // `vertexCount`, or narrowing would change it.
    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
        int view = 0;
        int type = kUnsignedInt;
        // With 65535 vertices the highest index is 65534, which keeps 65535 free: glTF bars it as
        // an index because it is the primitive restart value. One vertex more switches to 32 bits.
        if (vertexCount <= 65535) {
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            view = AddView(narrow.data(), narrow.size() * sizeof(uint16_t), kElementArrayBuffer);
            type = kUnsignedShort;
        } else {
            view = AddView(indices.data(), indices.size() * sizeof(uint32_t), kElementArrayBuffer);
        }
        accessors.push_back(
            {{"bufferView", view}, {"componentType", type}, {"count", indices.size()}, {"type", "SCALAR"}});
        return static_cast<int>(accessors.size()) - 1;
    }

private:
    // Appends a block and its view, and returns the view's index. Views store offsets, not
    // pointers, so growth of `bytes` does not disturb earlier ones.
    int AddView(const void* data, size_t length, int target) {
        // Accessors must start on a multiple of their component size, and 4 suits floats and both
        // index types. After three 16-bit indices (6 bytes) two zeros follow and the next block
        // starts at 8; the padding is not part of any view's length.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        const size_t offset = bytes.size();
        bytes.resize(offset + length);
        std::memcpy(bytes.data() + offset, data, length);
        Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
        // Animation data passes 0, as a target is meant for vertex and index data only.
        if (target != 0)
            view["target"] = target;
        views.push_back(view);
        return static_cast<int>(views.size()) - 1;
    }
};

// The mirror on X between the game's frame and glTF's: points and directions flip x; a rotation keeps
// its x part and flips y and z.
Vector3 Mirror(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// Normalised first because glTF expects unit rotations. The constructor takes w first: a quarter
// turn about y, w and y both 0.707, comes out with y at -0.707, the same turn seen in the mirror.
Quaternion Mirror(Quaternion q) {
    const Quaternion n = glm::normalize(q);
    return {n.w, n.x, -n.y, -n.z};
}

std::vector<float> Flatten(const std::vector<Vector3>& values) {
    std::vector<float> out;
    out.reserve(values.size() * 3);
    for (const Vector3& value : values) {
        const Vector3 v = Mirror(value);
        out.insert(out.end(), {v.x, v.y, v.z});
    }
    return out;
}

// Colours are no directions: they cross the mirror as they are.
std::vector<float> FlattenColours(const std::vector<Vector3>& values) {
    std::vector<float> out;
    out.reserve(values.size() * 3);
    for (const Vector3& c : values)
        out.insert(out.end(), {c.x, c.y, c.z});
    return out;
}
std::vector<float> Flatten(const std::vector<Quaternion>& values) {
    std::vector<float> out;
    out.reserve(values.size() * 4);
    for (const Quaternion& q : values) {
        const Quaternion n = Mirror(q);
        out.insert(out.end(), {n.x, n.y, n.z, n.w});  // glTF keeps x, y, z, w.
    }
    return out;
}

// Mirroring turns every triangle over, so each one's winding is reversed to keep it facing out.
std::vector<uint32_t> Rewound(const std::vector<uint32_t>& indices) {
    std::vector<uint32_t> out = indices;
    // Swapping two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1. Testing i + 2 avoids the
    // unsigned wrap that size() - 2 would have on an empty list.
    for (size_t i = 0; i + 2 < out.size(); i += 3)
        std::swap(out[i + 1], out[i + 2]);
    return out;
}

Json NodeJson(const ModelData& model, size_t index) {
    const NodeData& node = model.nodes[index];
    Json json = {{"name", node.name}};
    Json children = Json::array();
    // The model stores parents while glTF stores children, so the link is inverted by a scan over
    // all nodes. A root's parent of -1 matches no index.
    for (size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].parent == static_cast<int>(index))
            children.push_back(i);
    if (!children.empty())
        json["children"] = children;
    if (node.mesh >= 0)
        json["mesh"] = node.mesh;
    const Quaternion r = Mirror(node.rotation);
    // Values equal to glTF's defaults are left out. Mirroring the identity gives -0 for y and z,
    // which still compares equal to 0, so an unrotated node is skipped too.
    if (r != Quaternion(1.f, 0.f, 0.f, 0.f)) {
        const float values[4] = {r.x, r.y, r.z, r.w};
        json["rotation"] = FloatArray(values, 4);
    }
    // Written unmirrored: a scale along the axes is the same on both sides of the mirror.
    if (node.scale != Vector3(1.f))
        json["scale"] = FloatArray(&node.scale.x, 3);
    if (node.translation != Vector3(0.f)) {
        const Vector3 t = Mirror(node.translation);
        json["translation"] = FloatArray(&t.x, 3);
    }
    return json;
}

}  // namespace

std::string GltfWriter::Write(const ModelData& model) {
    BufferBuilder buffer;
    Json meshes = Json::array();
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const MeshData& mesh = model.meshes[m];
        // The three attributes share one set of indices, so positions, normals and colours must
        // have equal counts.
        const int position = buffer.AddFloats(Flatten(mesh.positions), 3, "VEC3", kArrayBuffer, true);
        const int normal = buffer.AddFloats(Flatten(mesh.normals), 3, "VEC3", kArrayBuffer, false);
        const int colour = buffer.AddFloats(FlattenColours(mesh.colors), 3, "VEC3", kArrayBuffer, false);
        const int indices = buffer.AddIndices(Rewound(mesh.indices), mesh.positions.size());
        // A mesh has no name of its own and takes that of the node using it. With several such
        // nodes the last one wins; with none it stays empty.
        std::string name;
        for (const NodeData& node : model.nodes)
            if (node.mesh == static_cast<int>(m))
                name = node.name;
        // Every mesh uses the single material written below, and mode 4 is glTF's code for
        // separate triangles.
        meshes.push_back(
            {{"name", name},
             {"primitives",
              Json::array({{{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"COLOR_0", colour}}},
                            {"indices", indices},
                            {"material", 0},
                            {"mode", 4}}})}});
    }

    Json animations = Json::array();
    for (const ClipData& clip : model.clips) {
        Json channels = Json::array();
        Json samplers = Json::array();
        for (const ChannelData& channel : clip.channels) {
            // Each channel gets its own key times, which must match its rotations or translations
            // in number.
            const int input = buffer.AddFloats(channel.times, 1, "SCALAR", 0, true);
            const int output = channel.rotation
                                   ? buffer.AddFloats(Flatten(channel.rotations), 4, "VEC4", 0, false)
                                   : buffer.AddFloats(Flatten(channel.translations), 3, "VEC3", 0, false);
            // Taken before the sampler is pushed, so size() is the index that sampler is about to
            // get.
            channels.push_back(
                {{"sampler", samplers.size()},
                 {"target",
                  {{"node", channel.node}, {"path", channel.rotation ? "rotation" : "translation"}}}});
            samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
        }
        animations.push_back({{"name", clip.name}, {"channels", channels}, {"samplers", samplers}});
    }

    Json nodes = Json::array();
    for (size_t i = 0; i < model.nodes.size(); ++i)
        nodes.push_back(NodeJson(model, i));

    Json gltf;
    gltf["asset"] = {{"generator", "Quorvane assetgen"}, {"version", "2.0"}};
    gltf["scene"] = 0;
    // Only node 0 is listed, so it must be the root; other nodes are reached through its children.
    gltf["scenes"] = Json::array({{{"name", model.name}, {"nodes", Json::array({0})}}});
    gltf["nodes"] = nodes;
    // glTF does not allow these arrays to be empty, so a model without meshes or clips leaves the
    // key out.
    if (!meshes.empty()) {
        gltf["meshes"] = meshes;
        // White leaves the vertex colours as they are, since the two are multiplied. The metallic
        // factor is given because glTF's default is 1, full metal.
        gltf["materials"] = Json::array(
            {{{"name", model.material},
              {"pbrMetallicRoughness",
               {{"baseColorFactor", {1, 1, 1, 1}}, {"metallicFactor", 0}, {"roughnessFactor", 0.9}}}}});
    }
    if (!animations.empty())
        gltf["animations"] = animations;
    // Copied only now, after the last AddFloats or AddIndices call, since a later one would be
    // missing from the file.
    gltf["accessors"] = buffer.accessors;
    gltf["bufferViews"] = buffer.views;
    gltf["buffers"] =
        Json::array({{{"byteLength", buffer.bytes.size()},
                      {"uri", "data:application/octet-stream;base64," + Base64(buffer.bytes)}}});
    return gltf.dump() + "\n";
}

}  // namespace Assetgen
