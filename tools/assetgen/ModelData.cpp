/*
 * Appends nodes and meshes to a model and links them by index, which stays valid as the vectors
 * grow.
 */
#include "tools/assetgen/ModelData.h"

namespace Assetgen {

int ModelData::AddNode(const std::string& nodeName, int parentIndex, Vector3 position) {
    NodeData node;
    node.name = nodeName;
    node.parent = parentIndex;
    node.translation = position;
    nodes.push_back(node);
    return static_cast<int>(nodes.size()) - 1;
}

int ModelData::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName)
            return static_cast<int>(i);
    return -1;
}

// Adding a mesh can move the others in memory, so a returned reference holds only until another
// node gets its first mesh.
MeshData& ModelData::MeshOf(int node) {
    NodeData& n = nodes[static_cast<size_t>(node)];
    if (n.mesh < 0) {
        meshes.emplace_back();
        n.mesh = static_cast<int>(meshes.size()) - 1;
    }
    return meshes[static_cast<size_t>(n.mesh)];
}

}  // namespace Assetgen
