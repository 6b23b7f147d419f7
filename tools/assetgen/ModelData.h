#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Assetgen {

using Engine::Quaternion;
using Engine::Vector3;

/// One flat-shaded, vertex-coloured triangle list in its node's local space.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  ///< One per position, unit length.
    std::vector<Vector3> colors;   ///< Linear RGB, 0..1.
    std::vector<uint32_t> indices;
};

struct NodeData {
    std::string name;
    int parent = -1;  ///< Index into ModelData::nodes; -1 for the root.
    Vector3 translation{0.f, 0.f, 0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f, 1.f, 1.f};
    int mesh = -1;  ///< Index into ModelData::meshes; -1 for an empty node.
};

/// Linear keys of one node's translation or rotation; `times` ascend from 0.
struct ChannelData {
    int node = 0;
    bool rotation = true;  ///< Rotation keys when true, translation keys otherwise.
    std::vector<float> times;
    std::vector<Vector3> translations;
    std::vector<Quaternion> rotations;
};

struct ClipData {
    std::string name;
    bool loop = false;  ///< How the game should wrap it; glTF itself has no wrap mode.
    float length = 0.f;
    std::vector<ChannelData> channels;
};

struct ModelData {
    std::string name;  ///< Path under models/ without the extension.
    /// The one material's name: the game tells surfaces (rock, bark, hide) apart by it.
    std::string material = "VertexColour";
    std::vector<NodeData> nodes;  ///< Node 0 is the root; a parent always comes before its children.
    std::vector<MeshData> meshes;
    std::vector<ClipData> clips;

    int AddNode(const std::string& nodeName, int parentIndex, Vector3 position);
    int FindNode(const std::string& nodeName) const;  ///< -1 when absent.
    /// Gives `node` a mesh of its own (or returns the one it has) for builders to fill.
    MeshData& MeshOf(int node);
};

}  // namespace Assetgen
